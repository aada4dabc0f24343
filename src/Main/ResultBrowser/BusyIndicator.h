#ifndef MAIN_RESULTBROWSER_BUSYINDICATOR_H
#define MAIN_RESULTBROWSER_BUSYINDICATOR_H

#include <QWidget>

namespace Main {

// Stands in for the shared busy indicator until it joins: remembers whether it runs.
class BusyIndicator : public QWidget {
public:
    explicit BusyIndicator(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(16, 16); }

    void setAnimated(bool animated) { m_animated = animated; }
    bool isAnimated() const { return m_animated; }

private:
    bool m_animated = false;
};

}  // namespace Main

#endif
