#ifndef MAIN_RESULTBROWSER_ITEMROLES_H
#define MAIN_RESULTBROWSER_ITEMROLES_H

#include <Qt>

namespace Main {

// The data roles of the browser's models beyond Qt's own.
enum ItemRole {
    // The address of the row's store object (result set or bricklet), as an unsigned 64-bit number.
    ItemPointerRole = Qt::UserRole + 1,
    // A result set's status messages, each followed by a line feed.
    StatusMessagesRole = Qt::UserRole + 17,
    // An HTML table of a result set's bricklets.
    BrickletTableRole = Qt::UserRole + 18
};

}  // namespace Main

#endif
