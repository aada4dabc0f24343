#ifndef BASE_VALUEKINDS_H
#define BASE_VALUEKINDS_H

// Every concrete value kind, for code that handles all of them.
#include "Base/Boolean.h"
#include "Base/Double.h"
#include "Base/DoubleArray.h"
#include "Base/DoubleVector.h"
#include "Base/Enum.h"
#include "Base/Integer.h"
#include "Base/RangeSelector.h"
#include "Base/StringArray.h"
#include "Base/Uchar8Vector.h"
#include "Base/VMoveVector.h"
#include "Base/VMoveVectorPair.h"
#include "Base/VRawValue.h"
#include "Base/VString.h"
#include "Base/VTableset.h"
#include "Base/VWindow.h"
#include "Base/VXYPair.h"
#include "Base/Void.h"

#endif
