#ifndef STORE_VIEWSYSTEMFACTORY_H
#define STORE_VIEWSYSTEMFACTORY_H

#include "Base/Core/String.h"

namespace Store {

class Controller;
class ControllerFactory;
class Processor;
class ProcessorFactory;
class View;
class ViewFactory;
class ViewSystem;

// Makes the view system that a view-system reader fills and names the factories of its parts. Implemented
// by the library's users; the library never deletes a factory.
class ViewSystemFactory {
public:
    ViewSystemFactory();
    ViewSystemFactory(const ViewSystemFactory& other);
    ViewSystemFactory& operator=(const ViewSystemFactory& other);
    virtual ~ViewSystemFactory();

    // `viewSystemURI` is the experiment's reference to its view-system document, `experimentName` its name.
    virtual ViewSystem* createViewSystem(Base::String viewSystemURI, Base::String experimentName) = 0;
    virtual ViewFactory* getViewFactory() = 0;
    virtual ProcessorFactory* getProcessorFactory() = 0;
    virtual ControllerFactory* getControllerFactory() = 0;
};

class ViewFactory {
public:
    ViewFactory();
    ViewFactory(const ViewFactory& other);
    ViewFactory& operator=(const ViewFactory& other);
    virtual ~ViewFactory();

    // The reader passes `extra` empty.
    virtual View* createView(const Base::String& name, const Base::String& type, const Base::String& source,
                             const Base::String& target, const Base::String& extra) = 0;
};

class ProcessorFactory {
public:
    ProcessorFactory();
    ProcessorFactory(const ProcessorFactory& other);
    ProcessorFactory& operator=(const ProcessorFactory& other);
    virtual ~ProcessorFactory();

    // Type first, then name (a controller is made the other way round).
    virtual Processor* createProcessor(const Base::String& type, const Base::String& name) = 0;
    // Kept free so that the operations keep their places; nothing in the library calls it.
    virtual void reservedOperation1() = 0;
};

class ControllerFactory {
public:
    ControllerFactory();
    ControllerFactory(const ControllerFactory& other);
    ControllerFactory& operator=(const ControllerFactory& other);
    virtual ~ControllerFactory();

    // Name first, then type.
    virtual Controller* createController(const Base::String& name, const Base::String& type) = 0;
};

}  // namespace Store

#endif
