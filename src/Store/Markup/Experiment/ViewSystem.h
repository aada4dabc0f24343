#ifndef STORE_VIEWSYSTEM_H
#define STORE_VIEWSYSTEM_H

namespace Store {

// The view system of an experiment: how its data are shown. The experiment documents only pass it from
// its reader to the experiment and from the experiment to its writers; nothing here looks inside it.
// Implemented by the library's users.
class ViewSystem {
public:
    ViewSystem();
    ViewSystem(const ViewSystem& other);
    ViewSystem& operator=(const ViewSystem& other);
    virtual ~ViewSystem();
};

// Makes the view system that a view-system reader fills. Implemented by the library's users and never
// deleted by the library.
class ViewSystemFactory {
public:
    ViewSystemFactory();
    ViewSystemFactory(const ViewSystemFactory& other);
    ViewSystemFactory& operator=(const ViewSystemFactory& other);
    ~ViewSystemFactory();
};

}  // namespace Store

#endif
