#ifndef MAIN_PROPERTYSHEETS_PHASEAMPLITUDECURVEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_PHASEAMPLITUDECURVEPROPERTIES_H

#include "Main/PropertySheets/PropertySheet.h"

#include <QPixmap>
#include <QSize>

#include <memory>

class QMouseEvent;

namespace Ui {
class PhaseAmplitudeCurveProperties;
class PhaseAmplitudeCurveSeparatedProperties;
}

namespace Main {

// The form of phase/amplitude curves. Switching between the separated and the combined display
// changes its layout, so it asks its preview slot to make the sheet anew. The live widgets take the
// geometry of one of two hidden copies, one per layout.
class PhaseAmplitudeCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit PhaseAmplitudeCurveProperties(QWidget* parent);
    ~PhaseAmplitudeCurveProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::PhaseAmplitudeCurveProperties* getForm() const { return form.get(); }
    QSize getSeparatedFormSize() const { return separatedFormSize; }
    QSize getCombinedFormSize() const { return combinedFormSize; }

signals:
    void sig_remakePropertySheet();

public slots:
    void onMiniDisplayDoubleClicked();
    void slot_separate(bool separated);
    void slot_logarithmicScaled(bool scaleLogarithmic);
    void slot_sendSignalToRemake();

protected:
    // Only a double click on the mini display opens the partner curve.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applySeparatedLayout(bool separated);

    std::unique_ptr<Ui::PhaseAmplitudeCurveProperties> form;
    std::unique_ptr<Ui::PhaseAmplitudeCurveSeparatedProperties> separatedCopy;
    std::unique_ptr<Ui::PhaseAmplitudeCurveProperties> combinedCopy;
    QWidget* separatedHost = nullptr;
    QWidget* combinedHost = nullptr;
    QSize separatedFormSize;
    QSize combinedFormSize;
    QPixmap linkedCurvePixmap;
};

}  // namespace Main

#endif
