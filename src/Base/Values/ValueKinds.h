#ifndef BASE_VALUEKINDS_H
#define BASE_VALUEKINDS_H

// Every concrete value kind, for code that handles all of them.
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/DoubleArray.h"
#include "Base/Values/DoubleVector.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/RangeSelector.h"
#include "Base/Values/StringArray.h"
#include "Base/Values/Uchar8Vector.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VWindow.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/Void.h"

#endif
