#ifndef MAIN_PROPERTYSHEETS_CURVEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_CURVEPROPERTIES_H

#include "Main/PropertySheets/PropertySheet.h"

#include <QPixmap>
#include <QString>

#include <memory>

class QMouseEvent;

namespace Ui {
class AtMaCurveProperties;
class ESpCurveProperties;
class SimpleCurveProperties;
class SpsCurveProperties;
}

namespace Main {

// The form of simple, interferometer and signal-over-time curves.
class SimpleCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit SimpleCurveProperties(QWidget* parent);
    ~SimpleCurveProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;
    // The caption of the kind the sheet shows.
    void setTitle(const QString& text);

    Ui::SimpleCurveProperties* getForm() const { return form.get(); }

private:
    std::unique_ptr<Ui::SimpleCurveProperties> form;
};

// The form of SPS curves, with the spatial image they were measured on in a mini display.
class SpsCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit SpsCurveProperties(QWidget* parent);
    ~SpsCurveProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::SpsCurveProperties* getForm() const { return form.get(); }

public slots:
    void onMiniDisplayDoubleClicked();
    void slot_averaged(bool averaged);

protected:
    std::unique_ptr<Ui::SpsCurveProperties> form;
    QPixmap defaultMiniDisplayPixmap;
};

// The SPS form, titled for force curves.
class ForceCurveProperties : public SpsCurveProperties {
    Q_OBJECT

public:
    explicit ForceCurveProperties(QWidget* parent);
    ~ForceCurveProperties() override;

    void setupForm() override;
};

// The form of atom-manipulation curves, with their image in a mini display.
class AtMaCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit AtMaCurveProperties(QWidget* parent);
    ~AtMaCurveProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::AtMaCurveProperties* getForm() const { return form.get(); }

public slots:
    void onMiniDisplayDoubleClicked();

protected:
    // Only a double click on the mini display opens the linked image.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::AtMaCurveProperties> form;
    QPixmap defaultMiniDisplayPixmap;
};

// The form of electron-spectroscopy spectra: energy axis (0 kinetic, 1 binding), counts (0 counts,
// 1 counts per second), averaging and the spatial image when there is one.
class ESpCurveProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit ESpCurveProperties(QWidget* parent);
    ~ESpCurveProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::ESpCurveProperties* getForm() const { return form.get(); }

public slots:
    void slot_kineticEnergySelected(bool on);
    void slot_bindingEnergySelected(bool on);
    void slot_countsSelected(bool on);
    void slot_countsPerSecSelected(bool on);
    void slot_averaged(bool averaged);
    void onMiniDisplayDoubleClicked();

private:
    void selectAxis(bool on, bool energy, int value);

    std::unique_ptr<Ui::ESpCurveProperties> form;
    QPixmap defaultMiniDisplayPixmap;
};

}  // namespace Main

#endif
