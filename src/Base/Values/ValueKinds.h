#ifndef BASE_VALUEKINDS_H
#define BASE_VALUEKINDS_H

// Every concrete value kind, for code that handles all of them.
#include "Base/Value/Boolean.h"
#include "Base/Value/Double.h"
#include "Base/Value/DoubleArray.h"
#include "Base/Value/DoubleVector.h"
#include "Base/Value/Enum.h"
#include "Base/Value/Integer.h"
#include "Base/Value/RangeSelector.h"
#include "Base/Value/StringArray.h"
#include "Base/Value/Uchar8Vector.h"
#include "Base/Value/VMoveVector.h"
#include "Base/Value/VMoveVectorPair.h"
#include "Base/Value/VRawValue.h"
#include "Base/Value/VString.h"
#include "Base/Value/VTableset.h"
#include "Base/Value/VWindow.h"
#include "Base/Value/VXYPair.h"
#include "Base/Value/Void.h"

#endif
