/*
 * The three slots of this preview strip widget accept their calls and change nothing.
 */
#include "Main/Preview/PreviewSlot.h"

namespace Main {

PreviewSlot::PreviewSlot(QWidget* parent) : QWidget(parent) { }

PreviewSlot::~PreviewSlot() = default;

void PreviewSlot::slot_closePropertySheet() { }

void PreviewSlot::slot_remakePropertySheet() { }

void PreviewSlot::slot_insertSlot(Previewer* previewer) { }

}  // namespace Main
