/*
 * Checks that each value kind hands itself to the matching overload of a visitor, for mutable and
 * for constant visits. Two recording visitors override every overload and note its name, and a
 * shared list pairs one value of each kind with the name expected. The same list is then run
 * against the plain base visitors, whose overloads throw and name the kind. The last test shows
 * that a visitor may override one overload and leave the rest refusing.
 */
#include "Base/Values/ValueKinds.h"
#include "Base/Values/ValueVisitor.h"

#include <gtest/gtest.h>

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

namespace {

using Base::String;

// Records which overload each value reached.
class RecordingVisitor : public Base::ValueVisitor {
public:
    // Each overload stores a different name, so a value sent to the wrong one shows up as a wrong
    // name in seen.
    void visitValue(Base::StringArray&) override { seen = L"StringArray"; }
    void visitValue(Base::DoubleArray&) override { seen = L"DoubleArray"; }
    void visitValue(Base::Uchar8Vector&) override { seen = L"Uchar8Vector"; }
    void visitValue(Base::DoubleVector&) override { seen = L"DoubleVector"; }
    void visitValue(Base::VMoveVectorPair&) override { seen = L"VMoveVectorPair"; }
    void visitValue(Base::VMoveVector&) override { seen = L"VMoveVector"; }
    void visitValue(Base::VXYPair&) override { seen = L"VXYPair"; }
    void visitValue(Base::VTableset&) override { seen = L"VTableset"; }
    void visitValue(Base::VWindow&) override { seen = L"VWindow"; }
    void visitValue(Base::RangeSelector&) override { seen = L"RangeSelector"; }
    void visitValue(Base::Enum&) override { seen = L"Enum"; }
    void visitValue(Base::VRawValue&) override { seen = L"VRawValue"; }
    void visitValue(Base::VString& value) override
    {
        // This overload also writes to its argument, to show that invite passes the value itself
        // and not a copy.
        seen = L"VString";
        value.setValue(L"visited");
    }
    void visitValue(Base::Boolean&) override { seen = L"Boolean"; }
    void visitValue(Base::Double&) override { seen = L"Double"; }
    void visitValue(Base::Integer&) override { seen = L"Integer"; }
    void visitValue(Base::Void&) override { seen = L"Void"; }

    // Name of the overload reached last, empty until the first visit.
    String seen;
};

// Counterpart for const_invite. Its overloads take const references, so it can record a visit but
// not change the value.
class ConstRecordingVisitor : public Base::ConstValueVisitor {
public:
    void visitValue(const Base::StringArray&) override { seen = L"StringArray"; }
    void visitValue(const Base::DoubleArray&) override { seen = L"DoubleArray"; }
    void visitValue(const Base::Uchar8Vector&) override { seen = L"Uchar8Vector"; }
    void visitValue(const Base::DoubleVector&) override { seen = L"DoubleVector"; }
    void visitValue(const Base::VMoveVectorPair&) override { seen = L"VMoveVectorPair"; }
    void visitValue(const Base::VMoveVector&) override { seen = L"VMoveVector"; }
    void visitValue(const Base::VXYPair&) override { seen = L"VXYPair"; }
    void visitValue(const Base::VTableset&) override { seen = L"VTableset"; }
    void visitValue(const Base::VWindow&) override { seen = L"VWindow"; }
    void visitValue(const Base::RangeSelector&) override { seen = L"RangeSelector"; }
    void visitValue(const Base::Enum&) override { seen = L"Enum"; }
    void visitValue(const Base::VRawValue&) override { seen = L"VRawValue"; }
    void visitValue(const Base::VString&) override { seen = L"VString"; }
    void visitValue(const Base::Boolean&) override { seen = L"Boolean"; }
    void visitValue(const Base::Double&) override { seen = L"Double"; }
    void visitValue(const Base::Integer&) override { seen = L"Integer"; }
    void visitValue(const Base::Void&) override { seen = L"Void"; }

    String seen;
};

// Owns a value and names the overload that value must reach.
struct Sample {
    std::unique_ptr<Base::Value> value;
    const wchar_t* overload;
};

// Holds one value of each kind, in the order of the overloads above. Only the kind matters here,
// so many of the values are empty or default made. A new kind needs an entry here and an overload
// in both recorders, or it goes unchecked.
std::vector<Sample> samples()
{
    std::vector<Sample> all;
    all.push_back({std::make_unique<Base::StringArray>(std::vector<unsigned int>{1}), L"StringArray"});
    all.push_back({std::make_unique<Base::DoubleArray>(std::vector<unsigned int>{1}), L"DoubleArray"});
    all.push_back({std::make_unique<Base::Uchar8Vector>(), L"Uchar8Vector"});
    all.push_back({std::make_unique<Base::DoubleVector>(), L"DoubleVector"});
    all.push_back({std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair()), L"VMoveVectorPair"});
    all.push_back({std::make_unique<Base::VMoveVector>(Base::MoveVector()), L"VMoveVector"});
    all.push_back({std::make_unique<Base::VXYPair>(Base::XYPair()), L"VXYPair"});
    all.push_back({std::make_unique<Base::VTableset>(Base::Tableset()), L"VTableset"});
    all.push_back({std::make_unique<Base::VWindow>(Base::Window()), L"VWindow"});
    all.push_back({std::make_unique<Base::RangeSelector>(std::vector<Base::VXYPair>{Base::VXYPair(Base::XYPair())}),
                   L"RangeSelector"});
    all.push_back({std::make_unique<Base::Enum>(std::vector<String>{L"a"}), L"Enum"});
    all.push_back({std::make_unique<Base::VRawValue>(), L"VRawValue"});
    all.push_back({std::make_unique<Base::VString>(L"s"), L"VString"});
    all.push_back({std::make_unique<Base::Boolean>(), L"Boolean"});
    all.push_back({std::make_unique<Base::Double>(), L"Double"});
    all.push_back({std::make_unique<Base::Integer>(), L"Integer"});
    all.push_back({std::make_unique<Base::Void>(), L"Void"});
    return all;
}

TEST(VisitorTest, EveryKindReachesItsOwnOverload)
{
    for (Sample& sample : samples()) {
        // A fresh visitor for each sample keeps seen from carrying over the previous name, so a
        // value that reached no overload would leave it empty and fail.
        RecordingVisitor visitor;
        sample.value->invite(visitor);
        EXPECT_EQ(visitor.seen, sample.overload);
        ConstRecordingVisitor constVisitor;
        // The cast shows that const_invite can be called on a constant value, which the owning
        // pointer alone would not prove.
        static_cast<const Base::Value&>(*sample.value).const_invite(constVisitor);
        EXPECT_EQ(constVisitor.seen, sample.overload);
    }
    Base::VString text(L"before");
    RecordingVisitor visitor;
    text.invite(visitor);
    EXPECT_EQ(text.toString(), L"visited") << "a visitor may change the value";
}

TEST(VisitorTest, DefaultOverloadsRefuseNamingTheKind)
{
    for (Sample& sample : samples()) {
        const String type = sample.value->getType();
        // Nothing is overridden here, so each visit ends in the default overload and throws. The
        // kind's name and "values" are joined without a blank, which gives "Visiting
        // Integervalues" for an Integer.
        Base::ValueVisitor plain;
        EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { sample.value->invite(plain); }),
                  L"ValueVisitor: Visiting " + type + L"values is unsupported");
        Base::ConstValueVisitor plainConst;
        // throwsWith is used here because the data type is checked along with the message. It
        // names the visitor class, "Constant ValueVisitor", and not the kind of the value visited.
        EXPECT_TRUE(throwsWith<Base::NotImplementedException>(
            [&] { sample.value->const_invite(plainConst); },
            [&](const Base::NotImplementedException& e) {
                EXPECT_EQ(e.getMessage(), L"Constant ValueVisitor: Visiting " + type + L"values is unsupported");
                EXPECT_EQ(e.getDataType(), L"Constant ValueVisitor");
            }));
    }
}

TEST(VisitorTest, PartialVisitorHandlesOnlyItsKinds)
{
    // Declaring one visitValue in a derived class hides the inherited ones from calls made on that
    // class, so the using declaration brings them back. Kinds without an override here still end
    // in the refusing default.
    class StringsOnly : public Base::ConstValueVisitor {
    public:
        using Base::ConstValueVisitor::visitValue;
        void visitValue(const Base::VString& value) override { text = value.toString(); }
        String text;
    } visitor;
    Base::VString(L"x").const_invite(visitor);
    EXPECT_EQ(visitor.text, L"x");
    // The refusal comes from the inherited overload and so names the base visitor, not
    // StringsOnly.
    EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { Base::Integer(1).const_invite(visitor); }),
              L"Constant ValueVisitor: Visiting Integervalues is unsupported");
}

}  // namespace
