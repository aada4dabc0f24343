#ifndef BASE_PARAMETERTRIGGERIMPL_H
#define BASE_PARAMETERTRIGGERIMPL_H

#include "Base/Parameters/ParameterImpl.h"

namespace Base {

// A parameter whose every unlocked write reaches its listeners: a value is taken over and
// announced even when it equals the held one, and a text is not read at all but makes the
// parameter announce its held value again. A write to a locked trigger announces nothing.
class ParameterTriggerImpl : public ParameterImpl {
public:
    explicit ParameterTriggerImpl(const String& name) : ParameterImpl(name) { }
    ParameterTriggerImpl(const ParameterTriggerImpl& other) = default;
    ParameterTriggerImpl& operator=(const ParameterTriggerImpl& other) = default;

    std::unique_ptr<ParameterImpl> clone() const override;

    void setValue(const Value& value) override;
    // Throws ParameterException while no value is held.
    void setValue(const String& value) override;
};

}  // namespace Base

#endif
