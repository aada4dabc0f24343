#ifndef STORE_VIEWSYSTEM_H
#define STORE_VIEWSYSTEM_H

#include "Base/Core/String.h"

#include <vector>

namespace Base {
class Value;
}

namespace Store {

class Controller;
class Processor;
class View;
class ViewSystemParameter;

// The view system of an experiment: how its data are shown, as named views with their processors and
// controllers. Implemented by the library's users; the view-system documents fill it through its factories
// and read it back. The order of the operations is the contract with those users. What is added to a view
// system, a view or a processor belongs to it from then on.
class ViewSystem {
public:
    ViewSystem();
    ViewSystem(const ViewSystem& other);
    ViewSystem& operator=(const ViewSystem& other);
    virtual ~ViewSystem();

    virtual void addView(View* view) = 0;
    // Every view added, in the order the writers write them.
    virtual void getViews(std::vector<View*>& views) = 0;
    // The view of that name, or null; may throw a ViewNotFoundException instead.
    virtual View* findView(Base::String name) = 0;
    // Kept free so that the operations keep their places; nothing in the library calls them.
    virtual void reservedOperation1() = 0;
    virtual void reservedOperation2() = 0;
};

// One view of a view system: a name, a type, a source and a target, free attributes, processors and
// controllers.
class View {
public:
    View();
    View(const View& other);
    View& operator=(const View& other);
    virtual ~View();

    virtual void setAttribute(const Base::String& name, const Base::String& value) = 0;
    virtual Base::String getAttribute(const Base::String& name) = 0;
    virtual void addProcessor(Processor* processor) = 0;
    virtual void addController(Controller* controller) = 0;
    virtual const Base::String& getName() = 0;
    virtual const Base::String& getType() = 0;
    // Source and target may be empty.
    virtual const Base::String& getSource() = 0;
    virtual const Base::String& getTarget() = 0;
    // Kept free so that the operations keep their places; nothing in the library calls them.
    virtual void reservedOperation1() = 0;
    virtual void reservedOperation2() = 0;
    virtual void getAttributeNames(std::vector<Base::String>& names) = 0;
    virtual void getProcessors(std::vector<Processor*>& processors) = 0;
    virtual void getControllers(std::vector<Controller*>& controllers) = 0;
    // The processor of this view with that name, or null; may throw a ProcessorNotFoundException instead.
    virtual Processor* findProcessor(Base::String name) = 0;
};

// One processor of a view: a name, a type, the experiment elements it serves, whether it may be cloned,
// free attributes and parameter values.
class Processor {
public:
    Processor();
    Processor(const Processor& other);
    Processor& operator=(const Processor& other);
    virtual ~Processor();

    virtual void setAttribute(const Base::String& name, const Base::String& value) = 0;
    virtual Base::String getAttribute(const Base::String& name) = 0;
    virtual const Base::String& getName() = 0;
    virtual const Base::String& getType() = 0;
    // Identifiers separated by ";".
    virtual void setExperimentElement(const Base::String& experimentElement) = 0;
    // Empty when none was set.
    virtual const Base::String& getExperimentElement() = 0;
    virtual void setCloneable(bool cloneable) = 0;
    virtual bool isCloneable() = 0;
    virtual void getAttributeNames(std::vector<Base::String>& names) = 0;
    virtual void getParameters(std::vector<ViewSystemParameter*>& parameters) = 0;
    // The value is only borrowed for the call. May throw a ProcessorParameterNotFoundException when the
    // processor has no parameter of that name.
    virtual void setParameterValue(const Base::String& name, const Base::Value& value) = 0;
};

// One controller of a view: a name, a type, the experiment elements it serves and free attributes.
class Controller {
public:
    Controller();
    Controller(const Controller& other);
    Controller& operator=(const Controller& other);
    virtual ~Controller();

    virtual void setAttribute(const Base::String& name, const Base::String& value) = 0;
    virtual Base::String getAttribute(const Base::String& name) = 0;
    virtual const Base::String& getName() = 0;
    virtual const Base::String& getType() = 0;
    virtual void setExperimentElement(const Base::String& experimentElement) = 0;
    virtual const Base::String& getExperimentElement() = 0;
    virtual void getAttributeNames(std::vector<Base::String>& names) = 0;
};

}  // namespace Store

#endif
