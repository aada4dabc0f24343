#ifndef BASE_PARAMETERLISTENER_H
#define BASE_PARAMETERLISTENER_H

namespace Base {

class ParameterArrayEvent;
class ParameterEvent;
class ValueEvent;

// Told of every change of a parameter.
class ParameterListener {
public:
    virtual ~ParameterListener() = default;
    virtual void parameterChanged(const ParameterEvent& event) = 0;
};

// Told of every change of a parameter array.
class ParameterArrayListener {
public:
    virtual ~ParameterArrayListener() = default;
    virtual void parameterArrayChanged(const ParameterArrayEvent& event) = 0;
};

// Told of value changes and of lock-state changes of a value.
class ValueListener {
public:
    virtual void valueChanged(const ValueEvent& event) = 0;
    virtual void lockStateChanged(const ValueEvent& event) = 0;

protected:
    ~ValueListener() = default;
};

}  // namespace Base

#endif
