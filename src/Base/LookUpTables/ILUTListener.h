#ifndef BASE_UTILITIES_ILUTLISTENER_H
#define BASE_UTILITIES_ILUTLISTENER_H

#include <cstdint>

namespace Base {

// Receiver of the changes of look-up tables and look-up-table sets.
class ILUTListener {
public:
    // Single bits or unions of them; a listener receives exactly one value per notification.
    enum LUTEvents : int32_t {
        HorizontalHeaderChanged = 1,
        VerticalHeaderChanged = 2,
        DataChanged = 4,
        TableChanged = 7,
        VoltagesChanged = 8,
        SourcesChanged = 16,
        LUTsChanged = 17,
        AllChanged = 31
    };

    virtual void lutChanged(const LUTEvents& event) = 0;

protected:
    ILUTListener() = default;
    ILUTListener(const ILUTListener&) = default;
    ILUTListener& operator=(const ILUTListener&) = default;
    // Listeners are never owned or deleted through this interface.
    ~ILUTListener() = default;
};

}  // namespace Base

#endif
