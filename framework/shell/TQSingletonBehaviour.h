#pragma once
#include "framework/shell/SingletonBehaviour.h"

// The framework's manager singleton; adds nothing to SingletonBehaviour<T>.
template <class T>
class TQSingletonBehaviour : public TQUL::Behaviour::SingletonBehaviour<T> {};
