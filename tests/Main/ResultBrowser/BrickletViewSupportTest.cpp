// The small routines the bricklet views share.
#include "Main/ResultBrowser/BrickletViewSupport.h"
#include "Main/ResultBrowser/ExpParametersObject.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "LoadedFolders.h"

#include <QPointer>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// The name is what follows the last double colon. A single colon does not separate, so A:B stays
// whole, and a text ending in a double colon gives an empty name.
TEST(BrickletViewSupportTest, TheNameAfterTheLastScope)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Scan::X", L"X"}, {L"A::B::C", L"C"}, {L"X", L"X"}, {L"Scan::", L""}, {L"", L""}, {L"::", L""},
        {L"A:B", L"A:B"}, {L"::::Y", L"Y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Main::getNameAfterScope(c.first), Base::String(c.second)) << Base::String(c.first).getString(false);
    }
}

TEST(BrickletViewSupportTest, ABrickletBelongsToEverySetOfItsFileSpecification)
{
    LoadedFolders folders;
    LoadedFolders::load(folders.write("one", 1));
    Store::BrickletDescriptor* bricklet = nullptr;
    void* context = nullptr;
    ASSERT_TRUE(LoadedFolders::manager().findFirstBricklet(&context, nullptr, &bricklet));
    // Ends the search that findFirstBricklet opened through context; the bricklet found is used
    // further on.
    LoadedFolders::manager().findCloseBricklet(&context);
    // A separate object with the same file specification, so the check on it passes only if
    // specifications are compared and not addresses. The other one differs in the file name.
    const Store::ExpResult same(bricklet->getExpResult()->getFileSpec());
    const Store::ExpResult other(Base::String(folders.file("one/Other_0001.zelb"), false));
    EXPECT_TRUE(Main::belongsToExpResult(bricklet, bricklet->getExpResult()));
    EXPECT_TRUE(Main::belongsToExpResult(bricklet, &same));
    EXPECT_FALSE(Main::belongsToExpResult(bricklet, &other));
    // Null on either side means false.
    EXPECT_FALSE(Main::belongsToExpResult(nullptr, &same));
    EXPECT_FALSE(Main::belongsToExpResult(bricklet, nullptr));

    // The parameter bundle travels as a QObject inside a QVariant and hands back what it was given.
    QPointer<Main::ExpParametersObject> bundle = new Main::ExpParametersObject(
        bricklet->getExpElParameters(), bricklet->getExpStructureSnapshot(), 3, bricklet->getAxisParameters());
    // The variant carries the bare pointer and does not own the bundle.
    const QVariant carried = QVariant::fromValue<QObject*>(bundle.data());
    auto* received = qobject_cast<Main::ExpParametersObject*>(carried.value<QObject*>());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getExpElParameters(), bricklet->getExpElParameters());
    EXPECT_EQ(received->getExpStructureSnapshot(), bricklet->getExpStructureSnapshot());
    EXPECT_EQ(received->getExpStructure(), bricklet->getExpStructureSnapshot());
    // Both region getters return the one index given, 3.
    EXPECT_EQ(received->getESpRegionIndex(), 3);
    EXPECT_EQ(received->getRegionIndex(), 3);
    EXPECT_EQ(received->getAxisParameters(), bricklet->getAxisParameters());
    // Without a parent nothing else deletes the bundle, so the receiver has to. received and
    // bundle are the same object, which is why the QPointer turns null after the delete.
    EXPECT_EQ(received->parent(), nullptr);
    delete received;
    EXPECT_TRUE(bundle.isNull());
}

}  // namespace
