#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// What the service root calls on every service it adds.
class SingletonService : public engine::Component {
 public:
  virtual void Init() {}
  virtual void Release() {}
};

// Base of a long-lived service component T: the first T registered is the instance.
template <class T>
class Singleton : public SingletonService {
 public:
  static T* GetInstance() { return instance.get(); }
  // Only when none is set (or the set one was destroyed): the first one wins.
  static void SetInstance(T* t) {
    if (!instance) instance = t;
  }
  static inline engine::WeakRef<T> instance;
};
