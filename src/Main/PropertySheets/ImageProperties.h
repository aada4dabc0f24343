#ifndef MAIN_PROPERTYSHEETS_IMAGEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_IMAGEPROPERTIES_H

#include "Main/PropertySheets/PropertySheet.h"

#include <QList>
#include <QPixmap>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;

namespace Ui {
class SpmImageProperties;
class VolumeCITSProperties;
}

namespace Main {

// The common base of the forms of colour-mapped images: brightness, contrast, colour scheme and
// inversion write through to the previewer's image properties. It has no form of its own.
class ImageProperties : public PropertySheet {
    Q_OBJECT

public:
    explicit ImageProperties(QWidget* parent);
    ~ImageProperties() override;

    void updateProperties() override;

    // Leaves a combo with as many entries as names alone; otherwise one entry per name with its icon.
    static void fillColourSchemeCombo(QComboBox* combo, const QStringList& names, const QList<QPixmap>& icons);

public slots:
    void slot_brightnessSlider(int value);
    void slot_contrastSlider(int value);
    void slot_colourSchemeChanged(int index);
    void slot_chkInvertToggled(bool inverted);
    void slot_resetColourSettings();

protected:
    // Ranges (brightness -1000…1000, contrast -127…128), tool tip and connections of the colour group.
    void setupColourSettings(QSlider* contrast, QSlider* brightness, QComboBox* scheme, QCheckBox* invert,
                             QPushButton* reset, const QString& resetToolTip);
    template <class Form> void setupColourSettings(Form* form, const QString& resetToolTip)
    {
        setupColourSettings(form->contrastSlider, form->brightnessSlider, form->cmbColourScheme, form->chkInvert,
                            form->pbResetColourSettings, resetToolTip);
    }
    // Contrast, brightness and scheme from the previewer's image properties, when it has them.
    void refreshColourSettings(QSlider* contrast, QSlider* brightness, QComboBox* scheme);
    template <class Form> void refreshColourSettings(Form* form)
    {
        refreshColourSettings(form->contrastSlider, form->brightnessSlider, form->cmbColourScheme);
    }
    // The logarithmic box as the previewer offers it; its group shows exactly with it.
    void refreshCharacteristics(QCheckBox* logarithmic, QWidget* group);
};

// The form of SPM images: plane subtraction and the marks of the curve operations.
class SpmImageProperties : public ImageProperties {
    Q_OBJECT

public:
    explicit SpmImageProperties(QWidget* parent);
    ~SpmImageProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::SpmImageProperties* getForm() const { return form.get(); }

public slots:
    void slot_operationPositionsChecked(bool shown);
    void slot_spsCurvesSelected(bool on);
    void slot_forceCurvesSelected(bool on);
    void slot_atMaSelected(bool on);
    void slot_simpleSelected(bool on);
    void slot_advancedSelected(bool on);
    void slot_linewiseSelected(bool on);
    void slot_noneSelected(bool on);

private:
    void selectCurveType(bool on, int type);
    void selectPlaneSubtraction(bool on, int mode);

    std::unique_ptr<Ui::SpmImageProperties> form;
};

// The form of volume CITS data: the plane shown and its mark.
class VolumeCITSProperties : public ImageProperties {
    Q_OBJECT

public:
    explicit VolumeCITSProperties(QWidget* parent);
    ~VolumeCITSProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::VolumeCITSProperties* getForm() const { return form.get(); }

public slots:
    void slot_zSpinValueChanged(int plane);
    void slot_zPlaneState(bool shown);

private:
    // The spin box from plane 1 to the previewer's curve point count, at least the one plane.
    void setPlaneRange();

    std::unique_ptr<Ui::VolumeCITSProperties> form;
};

}  // namespace Main

#endif
