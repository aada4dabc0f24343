#ifndef MAIN_FILTERS_MATCHMODECOMBOBOX_H
#define MAIN_FILTERS_MATCHMODECOMBOBOX_H

#include <QComboBox>

namespace Main {

// How the active criteria combine: "all" 0, "some" 1, "none" 2 (the descriptor's match mode).
class MatchModeComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit MatchModeComboBox(QWidget* parent);

    void fillItems();
    // No item (index -1) for a mode it does not offer.
    void setMatchMode(int mode);
    // -1 while no item is shown.
    int getMatchMode() const;
};

}  // namespace Main

#endif
