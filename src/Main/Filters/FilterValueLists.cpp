/*
 * Builds three string lists for FilterControl: two from fixed name tables through one shared
 * helper, and one from the user manager at the time of the call. Each call makes a new list, so a
 * caller can change its own without affecting the next one.
 */
#include "Main/Filters/FilterControl.h"

#include "Base/Names/UserManager.h"
#include "Main/Strings/StringConversions.h"

#include <iterator>

// The default values of the criteria that offer a list before any result set is loaded.

namespace Main {

namespace {

// Takes a half-open range, `last` being one past the final name, and keeps the order. Names are
// read as Latin-1, so a table entry must not hold UTF-8 text beyond ASCII.
QStringList makeFilterNameList(const char* const* first, const char* const* last)
{
    QStringList list;
    for (const char* const* name = first; name != last; ++name) {
        list.append(QString::fromLatin1(*name));
    }
    return list;
}

}  // namespace

QStringList FilterControl::makeChannelNameList()
{
    // The numbered variants follow no regular pattern: Z(r) comes with 1 and 3, I(r) with 1 and 2,
    // and Z(t) with 1 to 4. A loop over suffixes would therefore not give the same list. The
    // helper gets its range from std::begin and std::end, so names can be added without adjusting
    // a count.
    static const char* const names[] = {
        "Amplitude", "Amplitude 3", "Amplitude(f)", "Amplitude(f) 3", "Amplitude(t)", "Amplitude(t) 3",
        "Amplitude(V)", "Amplitude(V) 3", "Amplitude(Z)", "Amplitude(Z) 3", "Aux1", "Aux1 1", "Aux1 2", "Aux1 3",
        "Aux1 4", "Aux1(r)", "Aux1(r) 1", "Aux1(r) 3", "Aux1(V)", "Aux1(V) 1", "Aux1(V) 2", "Aux1(V) 3", "Aux1(V) 4",
        "Aux1(Z)", "Aux1(Z) 1", "Aux1(Z) 2", "Aux1(Z) 3", "Aux1(Z) 4", "Aux1_Reg", "Aux2", "Aux2 1", "Aux2 2",
        "Aux2 3", "Aux2 4", "Aux2(r)", "Aux2(r) 1", "Aux2(r) 3", "Aux2(t)", "Aux2(t) 1", "Aux2(t) 2", "Aux2(t) 3",
        "Aux2(t) 4", "Aux2(V)", "Aux2(V) 1", "Aux2(V) 2", "Aux2(V) 3", "Aux2(V) 4", "Aux2(Z)", "Aux2(Z) 1",
        "Aux2(Z) 2", "Aux2(Z) 3", "Aux2(Z) 4", "Damping", "Damping 3", "Damping(r)", "Damping(t)", "Damping(V)",
        "Damping(V) 3", "Damping(Z)", "Damping(Z) 3", "Delta_f_Reg", "Detector", "Df", "Df 3", "Df(r)", "Df(t)",
        "Df(t) 3", "Df(V)", "Df(V) 3", "Df(Z)", "Df(Z) 3", "FCFn(Z)", "FCFn-Fn0(Z)", "Fl", "Fl(r)", "Fl-Fl0",
        "Fl-Fl0(r)", "Fn", "Fn(r)", "Fn(t)", "Fn(V)", "Fn(Z)", "Fn_Reg", "Fn-Fn0", "Fn-Fn0(r)", "Fn-Fn0(t)",
        "Fn-Fn0(V)", "Fn-Fn0(Z)", "I", "I 1", "I 2", "I 3", "I 4", "I(r)", "I(r) 1", "I(r) 2", "I(t)", "I(t) 1",
        "I(t) 2", "I(t) 3", "I(t) 4", "I(V)", "I(V) 1", "I(V) 2", "I(V) 3", "I(V) 4", "I(Z)", "I(Z) 1", "I(Z) 2",
        "I(Z) 3", "I(Z) 4", "I_Reg", "I_Reg 1", "I_Reg 2", "I_Reg 3", "I_Reg 4", "IF(V)", "Kelvin", "Kelvin 3",
        "Kelvin(V)", "Kelvin(V) 3", "Kelvin(Z)", "Kelvin(Z) 3", "Lock-In", "Lock-In 3", "Lock-In(t)", "Lock-In(t) 3",
        "Lock-In(V)", "Lock-In(V) 3", "Lock-In(Z)", "Lock-In(Z) 3", "Phase", "Phase 3", "Phase(f)", "Phase(f) 3",
        "Phase(t)", "Phase(t) 3", "Phase(V)", "Phase(Z)", "SED", "Z", "Z 1", "Z 2", "Z 3", "Z 4", "Z(r)", "Z(r) 1",
        "Z(r) 3", "Z(t)", "Z(t) 1", "Z(t) 2", "Z(t) 3", "Z(t) 4"};
    return makeFilterNameList(std::begin(names), std::end(names));
}

QStringList FilterControl::makeExperimentNameList()
{
    // The names appear in the order of the table and are not sorted here: STM_Spectroscopy is
    // followed by two names that would sort before it. A caller that needs alphabetical order has
    // to sort its list.
    static const char* const names[] = {
        "AFM_Contact", "AFM_Contact_AtomManipulation", "AFM_Needle", "AFM_NonContact",
        "AFM_NonContact_AM_KelvinProbe", "AFM_NonContact_AtomManipulation", "AFM_NonContact_FM_KelvinProbe",
        "AFM_NonContact_QPlus", "AFM_NonContact_QPlus_AtomManipulation", "AFMHybrid_Contact",
        "AFMHybrid_Contact_AtomManipulation", "AFMHybrid_NonContact", "AFMHybrid_NonContact_AtomManipulation",
        "AFMHybrid_NonContact_KelvinProbe", "AFMHybrid_NonContact_QPlus",
        "AFMHybrid_NonContact_QPlus_AtomManipulation", "ESpHybrid_AES", "ESpHybrid_ISS", "ESpHybrid_Corvane",
        "ESpHybrid_Corvane_AES", "ESpHybrid_Corvane_ISS", "ESpHybrid_Corvane_UPS", "ESpHybrid_Corvane_XPS",
        "ESpHybrid_TOLVIK_AES", "ESpHybrid_TOLVIK_ISS", "ESpHybrid_TOLVIK_iXPS", "ESpHybrid_TOLVIK_SAM",
        "ESpHybrid_TOLVIK_UPS", "ESpHybrid_TOLVIK_XPS", "ESpHybrid_UPS", "ESpHybrid_XPS", "SFM_Contact",
        "SFM_Contact_AtomManipulation", "SFM_NonContact", "SFM_NonContact_AtomManipulation", "STM_AtomManipulation",
        "STM_Basic", "STM_QUARNETIX", "STM_QUARNETIX_QPlus", "STM_QUARNETIX_QPlus_FM_KelvinProbe",
        "STM_Spectroscopy", "STM_FENDRAKO", "STM_FENDRAKO_AtomManipulation"};
    return makeFilterNameList(std::begin(names), std::end(names));
}

// Holds one name or none. The user is looked up again on each call, so a list made earlier does
// not follow a later login or logout.
QStringList FilterControl::makeUserNameList()
{
    QStringList list;
    // Nobody logged in: no default user.
    if (const Base::User* user = Base::UserManager::getInstance().getCurrentUser()) {
        list.append(toQString(user->getName()));
    }
    return list;
}

}  // namespace Main
