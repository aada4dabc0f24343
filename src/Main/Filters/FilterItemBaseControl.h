#ifndef MAIN_FILTERS_FILTERITEMBASECONTROL_H
#define MAIN_FILTERS_FILTERITEMBASECONTROL_H

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace Main {

// One row of a filter group: widgets that edit one condition, then a remove button. Concrete
// controls add their widgets, then call addDeleteButton. The condition lives in the widgets.
class FilterItemBaseControl : public QWidget {
    Q_OBJECT

public:
    explicit FilterItemBaseControl(QWidget* parent);
    ~FilterItemBaseControl() override;

    // Focus chain: previous, the control's input widgets left to right, its remove button.
    virtual void setTabOrderAfter(QWidget* previous) = 0;
    virtual void setInputFocus() = 0;
    // Whether the widgets hold a usable condition; groups collect valid controls only.
    virtual bool isValid() const = 0;

    QPushButton* getDeleteButton() const { return m_deleteButton; }
    void setDeleteEnabled(bool enabled);
    void setDeleteVisible(bool visible);

signals:
    void sig_filterItemChanged();
    void sig_removeFilterItem(QWidget* pWidget);

protected slots:
    void deleteClicked();

protected:
    void addDeleteButton();
    QHBoxLayout* getLayout() const { return m_layout; }
    // The concrete controls' common last steps: focus policy with the first widget as proxy.
    void setFirstWidget(QWidget* first);

private:
    QHBoxLayout* m_layout;
    QPushButton* m_deleteButton = nullptr;
};

}  // namespace Main

#endif
