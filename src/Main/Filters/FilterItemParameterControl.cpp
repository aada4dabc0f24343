#include "Main/Filters/FilterItemParameterControl.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/FilterItemEntryControls.h"
#include "Main/Filters/FilterItemNumberControls.h"
#include "Main/Parameters/FilterParameterInfo.h"
#include "Main/Strings/StringConversions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <memory>

namespace Main {

namespace {

const QString parameterTypeDouble = QStringLiteral("Double");
const QString parameterTypeInteger = QStringLiteral("Integer");
const QString parameterTypeEnumeration = QStringLiteral("Enumeration");
const QString parameterTypeBoolean = QStringLiteral("Boolean");
const QString parameterTypeString = QStringLiteral("String");

template <class Control, class Item>
void showParameterValue(FilterItemBaseControl* valueControl, const Item* value, bool& shown)
{
    auto* control = qobject_cast<Control*>(valueControl);
    if (control != nullptr && value != nullptr) {
        control->setFilterItem(*value);
        shown = true;
    }
}

template <class Control> bool takeParameterValue(FilterItemBaseControl* valueControl, Store::FilterItemParameter& item)
{
    auto* control = qobject_cast<Control*>(valueControl);
    if (control == nullptr) {
        return false;
    }
    using Item = decltype(control->getFilterItem());
    item.setItemValue(static_cast<Store::FilterItemBase*>(new Item(control->getFilterItem())));
    return true;
}

}  // namespace

FilterItemParameterControl::FilterItemParameterControl(const FilterParameterInfoList* choices, QWidget* parent)
    : FilterItemBaseControl(parent), m_parameterBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("FilterItemParameterControl"));
    m_parameterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    getLayout()->addWidget(m_parameterBox, 0);
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_parameterBox, getDeleteButton());
    setFirstWidget(m_parameterBox);
    connect(m_parameterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemParameterControl::onParameterSelectionChanged);
    setChoices(choices);
}

QString FilterItemParameterControl::traceName() const
{
    return objectName();
}

void FilterItemParameterControl::setChoices(const FilterParameterInfoList* choices)
{
    const QSignalBlocker blocker(this);
    m_choices = choices;
    const QSignalBlocker boxBlocker(m_parameterBox);
    const QString empty = tr("(empty)");
    QString text = m_parameterBox->currentText();
    if (text.isEmpty()) {
        text = empty;
    }
    m_parameterBox->clear();
    m_parameterBox->addItem(empty);
    if (choices != nullptr) {
        for (int i = 0; i < choices->size(); ++i) {
            m_parameterBox->addItem(choices->at(i).getDisplayLabel(), i);
        }
    }
    int index = findEntry(text, m_shownKeys);
    const bool offered = index >= 0;
    if (!offered) {
        m_parameterBox->insertItem(1, text, -1);
        index = 1;
    }
    m_parameterBox->setCurrentIndex(index);
    m_parameterBox->setEnabled(offered);
    if (m_valueControl != nullptr) {
        m_valueControl->setEnabled(offered);
    }
    if (offered && m_heldItem != nullptr && getChoiceIndex() != -1) {
        // Offered again: the row gets the value control it could not have before and shows the
        // stored value in it, or the group's next write would drop that value.
        const std::unique_ptr<Store::FilterItemParameter> held = std::move(m_heldItem);
        if (m_valueControl == nullptr) {
            rebuildValueControl(false);
        }
        showItemValue(*held);
    }
}

int FilterItemParameterControl::getChoiceIndex() const
{
    const QVariant itemData = m_parameterBox->currentData();
    if (!itemData.isValid() || m_choices == nullptr) {
        return -1;
    }
    const int index = itemData.toInt();
    // The group refills the list in place: an index it no longer holds names no choice.
    return index >= 0 && index < m_choices->size() ? index : -1;
}

FilterItemParameterControl::Keys FilterItemParameterControl::keysOf(int choice) const
{
    Keys keys;
    if (m_choices == nullptr || choice < 0 || choice >= m_choices->size()) {
        return keys;
    }
    const FilterParameterInfo& info = m_choices->at(choice);
    if (const ParameterMapEntry* entry = info.getMapEntry()) {
        for (const ParameterReference& reference : entry->getReferences()) {
            const QString name = reference.second == QLatin1String("*") ? info.getParameterName() : reference.second;
            keys.emplace_back(toBaseString(reference.first), toBaseString(name));
        }
    }
    return keys;
}

int FilterItemParameterControl::findEntry(const QString& label, const Keys& keys) const
{
    int first = -1;
    for (int i = 0; i < m_parameterBox->count(); ++i) {
        if (m_parameterBox->itemText(i) != label) {
            continue;
        }
        if (first < 0) {
            first = i;
            if (keys.empty()) {
                break;
            }
        }
        const QVariant itemData = m_parameterBox->itemData(i);
        if (itemData.isValid() && keysOf(itemData.toInt()) == keys) {
            return i;
        }
    }
    return first;
}

void FilterItemParameterControl::onParameterSelectionChanged(int)
{
    rebuildValueControl(true);
    m_heldItem.reset();
    m_shownKeys = keysOf(getChoiceIndex());
    emit sig_filterItemChanged();
}

void FilterItemParameterControl::rebuildValueControl(bool takeFocus)
{
    if (m_valueControl != nullptr && m_valueControl->isEnabled()) {
        getLayout()->removeWidget(m_valueControl);
        disconnect(m_valueControl, &FilterItemBaseControl::sig_filterItemChanged, this,
                   &FilterItemParameterControl::onFilterItemChanged);
        delete m_valueControl;
        m_valueControl = nullptr;
    }
    const QString text = m_parameterBox->currentText();
    const int choice = getChoiceIndex();
    if (!text.isEmpty() && text != tr("(empty)") && choice != -1 && m_valueControl == nullptr) {
        const FilterParameterInfo& info = m_choices->at(choice);
        const QString type = info.getType();
        const bool ranged = !info.getMin().isEmpty() && !info.getMax().isEmpty();
        FilterItemBaseControl* made = nullptr;
        if (type == parameterTypeDouble) {
            auto* control = new FilterItemDoubleControl(this);
            control->setUnit(info.getUnit());
            if (ranged) {
                control->setValueRange(info.getMin().toDouble(), info.getMax().toDouble());
            }
            made = control;
        } else if (type == parameterTypeInteger) {
            auto* control = new FilterItemIntegerControl(this);
            control->setUnit(info.getUnit());
            if (ranged) {
                control->setValueRange(info.getMin().toInt(nullptr, 10), info.getMax().toInt(nullptr, 10));
            }
            made = control;
        } else if (type == parameterTypeEnumeration) {
            auto* control = new FilterItemEnumControl(FilterItemEnumControl::Entries(), this);
            const ParameterMapEntry* entry = info.getMapEntry();
            if (entry != nullptr && !entry->getValueList().isEmpty()) {
                FilterItemEnumControl::Entries entries;
                for (const ParameterValueName& value : entry->getValueList()) {
                    entries.emplace_back(value.first, value.second);
                }
                control->setEntries(entries);
            } else if (ranged) {
                control->setEntriesFromRange(info.getMin().toInt(nullptr, 10), info.getMax().toInt(nullptr, 10));
            }
            made = control;
        } else if (type == parameterTypeBoolean) {
            made = new FilterItemBooleanControl(this);
        } else if (type == parameterTypeString) {
            made = new FilterItemStringControl(this);
        } else {
            BASE_TRACE(getPackageName(), Base::Error,
                       toBaseString(traceName())
                           << L":onParameterSelectionChanged(): unknown parameter type " << toBaseString(type));
        }
        if (made != nullptr) {
            m_valueControl = made;
            made->setTabOrderAfter(m_parameterBox);
            if (takeFocus) {
                made->setInputFocus();
            }
            made->setDeleteVisible(false);
            getLayout()->insertWidget(getLayout()->indexOf(m_parameterBox) + 1, made, 0);
            connect(made, &FilterItemBaseControl::sig_filterItemChanged, this,
                    &FilterItemParameterControl::onFilterItemChanged);
        }
    }
}

void FilterItemParameterControl::onFilterItemChanged()
{
    emit sig_filterItemChanged();
}

bool FilterItemParameterControl::isValid() const
{
    const QString text = m_parameterBox->currentText();
    return !text.isEmpty() && text != tr("(empty)") && m_parameterBox->isEnabled() && getChoiceIndex() != -1;
}

Store::FilterItemParameter FilterItemParameterControl::getFilterItem() const
{
    Store::FilterItemParameter item;
    if (!isValid()) {
        BASE_TRACE(getPackageName(), Base::Error,
                   toBaseString(traceName()) << L": getFilterItem(): invalid filter item");
        return item;
    }
    const FilterParameterInfo& info = m_choices->at(getChoiceIndex());
    item.setParameterKeys(keysOf(getChoiceIndex()));
    item.setParameterLabel(toBaseString(info.getDisplayLabel()));
    const QString type = info.getType();
    item.setParameterType(toBaseString(type));
    if (m_valueControl == nullptr || !m_valueControl->isValid()) {
        return item;
    }
    if (type == parameterTypeDouble) {
        takeParameterValue<FilterItemDoubleControl>(m_valueControl, item);
    } else if (type == parameterTypeInteger) {
        takeParameterValue<FilterItemIntegerControl>(m_valueControl, item);
    } else if (type == parameterTypeEnumeration) {
        takeParameterValue<FilterItemEnumControl>(m_valueControl, item);
    } else if (type == parameterTypeBoolean) {
        takeParameterValue<FilterItemBooleanControl>(m_valueControl, item);
    } else if (type == parameterTypeString) {
        takeParameterValue<FilterItemStringControl>(m_valueControl, item);
    } else {
        BASE_TRACE(getPackageName(), Base::Error,
                   toBaseString(traceName()) << L": getFilterItem(): unknown parameter type " << toBaseString(type));
    }
    return item;
}

void FilterItemParameterControl::setFilterItem(const Store::FilterItemParameter& item)
{
    const QSignalBlocker blocker(this);
    const QString label = toQString(item.parameterLabel());
    int index = findEntry(label, item.parameterKeys());
    int choice = -1;
    if (index < 0) {
        m_parameterBox->insertItem(1, label, -1);
        index = 1;
    } else {
        const QVariant itemData = m_parameterBox->itemData(index);
        choice = itemData.isValid() ? itemData.toInt() : -1;
    }
    // Not blocked: a change of parameter builds the value control for it.
    m_parameterBox->setCurrentIndex(index);
    showItemValue(item);
    const bool offered = choice != -1;
    m_parameterBox->setEnabled(offered);
    if (m_valueControl != nullptr) {
        m_valueControl->setEnabled(offered);
    }
    m_shownKeys = item.parameterKeys();
    m_heldItem = offered ? nullptr : std::make_unique<Store::FilterItemParameter>(item);
}

void FilterItemParameterControl::showItemValue(const Store::FilterItemParameter& item)
{
    if (m_valueControl == nullptr || item.itemValue() == nullptr) {
        return;
    }
    const QString type = toQString(item.parameterType());
    bool shown = false;
    if (type == parameterTypeDouble) {
        showParameterValue<FilterItemDoubleControl>(m_valueControl, item.itemValueDouble(), shown);
    } else if (type == parameterTypeInteger) {
        showParameterValue<FilterItemIntegerControl>(m_valueControl, item.itemValueInt32(), shown);
    } else if (type == parameterTypeEnumeration) {
        showParameterValue<FilterItemEnumControl>(m_valueControl, item.itemValueEnum(), shown);
    } else if (type == parameterTypeBoolean) {
        showParameterValue<FilterItemBooleanControl>(m_valueControl, item.itemValueBoolean(), shown);
    } else if (type == parameterTypeString) {
        showParameterValue<FilterItemStringControl>(m_valueControl, item.itemValueString(), shown);
    } else {
        BASE_TRACE(getPackageName(), Base::Warning,
                   toBaseString(traceName()) << L": unhandled parameter type >" << toBaseString(type) << L"<");
        shown = true;
    }
    if (!shown) {
        // A stored value of another kind than its type: the value control stays empty.
        BASE_TRACE(getPackageName(), Base::Warning,
                   toBaseString(traceName())
                       << L": setFilterItem(): value does not fit parameter type >" << toBaseString(type) << L"<");
    }
}

void FilterItemParameterControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_parameterBox);
    setTabOrder(m_parameterBox, getDeleteButton());
}

void FilterItemParameterControl::setInputFocus()
{
    m_parameterBox->setFocus();
}

}  // namespace Main
