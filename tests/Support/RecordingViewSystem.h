#ifndef TESTS_SUPPORT_RECORDINGVIEWSYSTEM_H
#define TESTS_SUPPORT_RECORDINGVIEWSYSTEM_H

// A view system and its factories for the view-system document tests: every call that fills them goes to a
// shared call log ("<owner>.<operation>(<arguments>)"), and what they were given is kept, so that a
// written view system can be read back into a fresh one and the two compared with describe().
// Lookups of names listed in `missing` throw the model's not-found exceptions; names listed in `unknown`
// are answered with null.

#include "Support/RecordingStructure.h"

#include "Base/Values/Value.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemExceptions.h"
#include "Store/Markup/ViewSystem/ViewSystemFactory.h"
#include "Store/Markup/ViewSystem/ViewSystemParameter.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline std::string narrowText(const Base::String& text)
{
    return text.getString(false);
}

// "<kind> <text>", e.g. "Double 0.5".
inline std::string describeValue(const Base::Value& value)
{
    return narrowText(value.getType()) + " " + narrowText(value.toString());
}

struct ViewSystemLookups {
    std::set<Base::String> missing;
    std::set<Base::String> unknown;
};

class TestViewNotFound : public Store::ViewNotFoundException {
public:
    explicit TestViewNotFound(const Base::String& name) : Base::Exception(L"no view " + name), m_name(name) { }
    Base::String getViewName() const override { return m_name; }

private:
    Base::String m_name;
};

class TestProcessorNotFound : public Store::ProcessorNotFoundException {
public:
    TestProcessorNotFound(const Base::String& view, const Base::String& name)
        : Base::Exception(L"no processor " + name + L" in " + view), m_view(view), m_name(name)
    {
    }
    Base::String getViewName() const override { return m_view; }
    Base::String getProcessorName() const override { return m_name; }

private:
    Base::String m_view, m_name;
};

class TestParameterNotFound : public Store::ProcessorParameterNotFoundException {
public:
    TestParameterNotFound(const Base::String& processor, const Base::String& name)
        : Base::Exception(L"no parameter " + name + L" in " + processor), m_processor(processor), m_name(name)
    {
    }
    Base::String getViewName() const override { return Base::String(); }
    Base::String getProcessorName() const override { return m_processor; }
    Base::String getParameterName() const override { return m_name; }

private:
    Base::String m_processor, m_name;
};

class TestParameter : public Store::ViewSystemParameter {
public:
    TestParameter(const Base::String& name, const Base::Value& value, bool kept = true)
        : m_name(name), m_value(value.clone()), m_type(value.getTypeCode()), persistent(kept)
    {
    }
    const Base::String& getName() override { return m_name; }
    Base::ValueType getType() override { return m_type; }
    const Base::Value& getValue() override { return *m_value; }
    bool isPersistent() override { return persistent; }

    void setValue(const Base::Value& value)
    {
        m_value = value.clone();
        m_type = value.getTypeCode();
    }
    // A kind other than the value's, as a model may report it.
    void setType(Base::ValueType type) { m_type = type; }

private:
    Base::String m_name;
    std::unique_ptr<Base::Value> m_value;
    Base::ValueType m_type;

public:
    bool persistent;
};

// Attributes in the order first set; setting one again replaces its value.
class TestAttributes {
public:
    void set(const Base::String& name, const Base::String& value)
    {
        for (auto& entry : m_entries) {
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        }
        m_entries.emplace_back(name, value);
    }
    Base::String get(const Base::String& name) const
    {
        for (const auto& entry : m_entries) {
            if (entry.first == name) {
                return entry.second;
            }
        }
        return Base::String();
    }
    void getNames(std::vector<Base::String>& names) const
    {
        names.clear();
        for (const auto& entry : m_entries) {
            names.push_back(entry.first);
        }
    }
    std::string describe() const
    {
        std::string text;
        for (const auto& entry : m_entries) {
            text += " @" + narrowText(entry.first) + "=" + narrowText(entry.second);
        }
        return text;
    }

private:
    std::vector<std::pair<Base::String, Base::String>> m_entries;
};

class TestProcessor : public Store::Processor {
public:
    TestProcessor(CallLog* log, const Base::String& type, const Base::String& name, ViewSystemLookups* lookups)
        : m_log(log), m_type(type), m_name(name), m_lookups(lookups)
    {
    }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        record("setAttribute(" + narrowText(name) + ", " + narrowText(value) + ")");
        attributes.set(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return attributes.get(name); }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    void setExperimentElement(const Base::String& experimentElement) override
    {
        record("setExperimentElement(" + narrowText(experimentElement) + ")");
        m_experimentElement = experimentElement;
    }
    const Base::String& getExperimentElement() override { return m_experimentElement; }
    void setCloneable(bool cloneable) override
    {
        record(std::string("setCloneable(") + (cloneable ? "true" : "false") + ")");
        m_cloneable = cloneable;
    }
    bool isCloneable() override { return m_cloneable; }
    void getAttributeNames(std::vector<Base::String>& names) override { attributes.getNames(names); }
    void getParameters(std::vector<Store::ViewSystemParameter*>& list) override
    {
        list.clear();
        for (const auto& parameter : parameters) {
            list.push_back(parameter.get());
        }
    }
    // A name the processor does not have yet becomes a persistent parameter.
    void setParameterValue(const Base::String& name, const Base::Value& value) override
    {
        record("setParameterValue(" + narrowText(name) + ", " + describeValue(value) + ")");
        if (m_lookups != nullptr && m_lookups->missing.count(name) != 0) {
            throw TestParameterNotFound(m_name, name);
        }
        for (const auto& parameter : parameters) {
            if (parameter->getName() == name) {
                parameter->setValue(value);
                return;
            }
        }
        parameters.push_back(std::make_unique<TestParameter>(name, value));
    }

    TestParameter& addParameter(const Base::String& name, const Base::Value& value, bool persistent = true)
    {
        parameters.push_back(std::make_unique<TestParameter>(name, value, persistent));
        return *parameters.back();
    }
    std::string describe() const
    {
        std::string text = "Processor " + narrowText(m_name) + " " + narrowText(m_type) + " [" +
            narrowText(m_experimentElement) + "]" + (m_cloneable ? "" : " not cloneable") + attributes.describe();
        for (const auto& parameter : parameters) {
            if (parameter->persistent && parameter->getType() != Base::ValueVoid) {
                text += " %" + narrowText(parameter->getName()) + "=" + describeValue(parameter->getValue());
            }
        }
        return text;
    }

    TestAttributes attributes;
    std::vector<std::unique_ptr<TestParameter>> parameters;

private:
    void record(const std::string& call)
    {
        if (m_log != nullptr) {
            m_log->push_back(narrowText(m_name) + "." + call);
        }
    }

    CallLog* m_log;
    Base::String m_type, m_name, m_experimentElement;
    bool m_cloneable = true;
    ViewSystemLookups* m_lookups;
};

class TestController : public Store::Controller {
public:
    TestController(CallLog* log, const Base::String& name, const Base::String& type)
        : m_log(log), m_name(name), m_type(type)
    {
    }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        record("setAttribute(" + narrowText(name) + ", " + narrowText(value) + ")");
        attributes.set(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return attributes.get(name); }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    void setExperimentElement(const Base::String& experimentElement) override
    {
        record("setExperimentElement(" + narrowText(experimentElement) + ")");
        m_experimentElement = experimentElement;
    }
    const Base::String& getExperimentElement() override { return m_experimentElement; }
    void getAttributeNames(std::vector<Base::String>& names) override { attributes.getNames(names); }

    std::string describe() const
    {
        return "Controller " + narrowText(m_name) + " " + narrowText(m_type) + " [" + narrowText(m_experimentElement) +
            "]" + attributes.describe();
    }

    TestAttributes attributes;

private:
    void record(const std::string& call)
    {
        if (m_log != nullptr) {
            m_log->push_back(narrowText(m_name) + "." + call);
        }
    }

    CallLog* m_log;
    Base::String m_name, m_type, m_experimentElement;
};

class TestView : public Store::View {
public:
    TestView(CallLog* log, const Base::String& name, const Base::String& type, const Base::String& source,
             const Base::String& target, ViewSystemLookups* lookups)
        : m_log(log), m_name(name), m_type(type), m_source(source), m_target(target), m_lookups(lookups)
    {
    }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        record("setAttribute(" + narrowText(name) + ", " + narrowText(value) + ")");
        attributes.set(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return attributes.get(name); }
    void addProcessor(Store::Processor* processor) override
    {
        record("addProcessor(" + narrowText(processor->getName()) + ")");
        processors.emplace_back(static_cast<TestProcessor*>(processor));
    }
    void addController(Store::Controller* controller) override
    {
        record("addController(" + narrowText(controller->getName()) + ")");
        controllers.emplace_back(static_cast<TestController*>(controller));
    }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    const Base::String& getSource() override { return m_source; }
    const Base::String& getTarget() override { return m_target; }
    void reservedOperation1() override { }
    void reservedOperation2() override { }
    void getAttributeNames(std::vector<Base::String>& names) override { attributes.getNames(names); }
    void getProcessors(std::vector<Store::Processor*>& list) override
    {
        list.clear();
        for (const auto& processor : processors) {
            list.push_back(processor.get());
        }
    }
    void getControllers(std::vector<Store::Controller*>& list) override
    {
        list.clear();
        for (const auto& controller : controllers) {
            list.push_back(controller.get());
        }
    }
    Store::Processor* findProcessor(Base::String name) override
    {
        record("findProcessor(" + narrowText(name) + ")");
        if (m_lookups != nullptr && m_lookups->missing.count(name) != 0) {
            throw TestProcessorNotFound(m_name, name);
        }
        for (const auto& processor : processors) {
            if (processor->getName() == name) {
                return processor.get();
            }
        }
        return nullptr;
    }

    TestProcessor& addTestProcessor(const Base::String& type, const Base::String& name)
    {
        processors.push_back(std::make_unique<TestProcessor>(m_log, type, name, m_lookups));
        return *processors.back();
    }
    TestController& addTestController(const Base::String& name, const Base::String& type)
    {
        controllers.push_back(std::make_unique<TestController>(m_log, name, type));
        return *controllers.back();
    }
    std::string describe() const
    {
        std::string text = "View " + narrowText(m_name) + " " + narrowText(m_type) + " source=" + narrowText(m_source) +
            " target=" + narrowText(m_target) + attributes.describe();
        for (const auto& processor : processors) {
            text += "\n  " + processor->describe();
        }
        for (const auto& controller : controllers) {
            text += "\n  " + controller->describe();
        }
        return text;
    }

    TestAttributes attributes;
    std::vector<std::unique_ptr<TestProcessor>> processors;
    std::vector<std::unique_ptr<TestController>> controllers;

private:
    void record(const std::string& call)
    {
        if (m_log != nullptr) {
            m_log->push_back(narrowText(m_name) + "." + call);
        }
    }

    CallLog* m_log;
    Base::String m_name, m_type, m_source, m_target;
    ViewSystemLookups* m_lookups;
};

// A view system; `origin` is the first text it was created with.
class TestViewSystem : public Store::ViewSystem {
public:
    explicit TestViewSystem(std::string from, CallLog* log = nullptr, ViewSystemLookups* lookups = nullptr)
        : origin(std::move(from)), m_log(log), m_lookups(lookups)
    {
        ++alive();
    }
    ~TestViewSystem() override { --alive(); }

    // How many recording view systems exist: a failed read must leave none behind.
    static int& alive()
    {
        static int count = 0;
        return count;
    }

    void addView(Store::View* view) override
    {
        if (m_log != nullptr) {
            m_log->push_back("addView(" + narrowText(view->getName()) + ")");
        }
        views.emplace_back(static_cast<TestView*>(view));
    }
    void getViews(std::vector<Store::View*>& list) override
    {
        list.clear();
        for (const auto& view : views) {
            list.push_back(view.get());
        }
    }
    Store::View* findView(Base::String name) override
    {
        if (m_log != nullptr) {
            m_log->push_back("findView(" + narrowText(name) + ")");
        }
        if (m_lookups != nullptr && m_lookups->missing.count(name) != 0) {
            throw TestViewNotFound(name);
        }
        if (m_lookups != nullptr && m_lookups->unknown.count(name) != 0) {
            return nullptr;
        }
        for (const auto& view : views) {
            if (view->getName() == name) {
                return view.get();
            }
        }
        return nullptr;
    }
    void reservedOperation1() override { }
    void reservedOperation2() override { }

    TestView& addTestView(const Base::String& name, const Base::String& type, const Base::String& source = L"",
                          const Base::String& target = L"")
    {
        views.push_back(std::make_unique<TestView>(m_log, name, type, source, target, m_lookups));
        return *views.back();
    }
    std::string describe() const
    {
        std::string text;
        for (const auto& view : views) {
            text += view->describe() + "\n";
        }
        return text;
    }

    std::string origin;
    std::vector<std::unique_ptr<TestView>> views;

private:
    CallLog* m_log;
    ViewSystemLookups* m_lookups;
};

// The factories, recording into the log; the parts they make record into it too.
class RecordingViewSystemFactory : public Store::ViewSystemFactory,
                                   public Store::ViewFactory,
                                   public Store::ProcessorFactory,
                                   public Store::ControllerFactory {
public:
    explicit RecordingViewSystemFactory(CallLog& log, ViewSystemLookups* lookups = nullptr)
        : m_log(log), m_lookups(lookups)
    {
    }

    Store::ViewSystem* createViewSystem(Base::String viewSystemURI, Base::String experimentName) override
    {
        m_log.push_back("createViewSystem(" + narrowText(viewSystemURI) + ", " + narrowText(experimentName) + ")");
        return new TestViewSystem(narrowText(viewSystemURI), &m_log, m_lookups);
    }
    Store::ViewFactory* getViewFactory() override
    {
        m_log.push_back("getViewFactory()");
        return this;
    }
    Store::ProcessorFactory* getProcessorFactory() override
    {
        m_log.push_back("getProcessorFactory()");
        return this;
    }
    Store::ControllerFactory* getControllerFactory() override
    {
        m_log.push_back("getControllerFactory()");
        return this;
    }
    Store::View* createView(const Base::String& name, const Base::String& type, const Base::String& source,
                            const Base::String& target, const Base::String& extra) override
    {
        m_log.push_back("createView(" + narrowText(name) + ", " + narrowText(type) + ", " + narrowText(source) + ", " +
                        narrowText(target) + ", " + narrowText(extra) + ")");
        return new TestView(&m_log, name, type, source, target, m_lookups);
    }
    Store::Processor* createProcessor(const Base::String& type, const Base::String& name) override
    {
        m_log.push_back("createProcessor(" + narrowText(type) + ", " + narrowText(name) + ")");
        return new TestProcessor(&m_log, type, name, m_lookups);
    }
    void reservedOperation1() override { }
    Store::Controller* createController(const Base::String& name, const Base::String& type) override
    {
        m_log.push_back("createController(" + narrowText(name) + ", " + narrowText(type) + ")");
        return new TestController(&m_log, name, type);
    }

private:
    CallLog& m_log;
    ViewSystemLookups* m_lookups;
};

#endif
