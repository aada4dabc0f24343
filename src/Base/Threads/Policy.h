#ifndef BASE_POLICY_H
#define BASE_POLICY_H

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace Base {

// One enumerated setting of kind P (a policy base with duplicate/assign). Each instantiation
// is its own class and thereby its own key in a Policies set.
template <class P, class E, E Default> class Policy : public P {
public:
    Policy() : m_value(Default) { }
    explicit Policy(const E& value) : m_value(value) { }
    Policy(const Policy& other) : P(), m_value(other.m_value) { }
    Policy& operator=(const Policy& other)
    {
        m_value = other.m_value;
        return *this;
    }

    const E& getValue() const { return m_value; }

    P* duplicate() const override { return new Policy(*this); }

    void assign(const P& other) override
    {
        if (typeid(other) == typeid(Policy)) {
            m_value = static_cast<const Policy&>(other).m_value;
        }
    }

private:
    E m_value;
};

// A set of policies, at most one per policy class. Readers ask with a default-constructed
// policy and get either the stored value or the policy's default.
template <class P> class Policies {
public:
    Policies() = default;
    Policies(const Policies& other) { copyFrom(other); }
    Policies& operator=(const Policies& other)
    {
        if (this != &other) {
            m_policies.clear();
            copyFrom(other);
        }
        return *this;
    }
    virtual ~Policies() = default;

    bool addPolicy(const P& policy)
    {
        const std::string key = typeid(policy).name();
        if (m_policies.count(key) != 0) {
            return false;
        }
        m_policies[key].reset(policy.duplicate());
        return true;
    }

    void getPolicy(P& policy) const
    {
        const auto found = m_policies.find(typeid(policy).name());
        if (found != m_policies.end()) {
            policy.assign(*found->second);
        }
    }

private:
    void copyFrom(const Policies& other)
    {
        for (const auto& entry : other.m_policies) {
            m_policies[entry.first].reset(entry.second->duplicate());
        }
    }

    std::map<std::string, std::unique_ptr<P>> m_policies;
};

}  // namespace Base

#endif
