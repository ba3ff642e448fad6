#ifndef vtkKSDLDisplayableManagerBuiltIns_h
#define vtkKSDLDisplayableManagerBuiltIns_h

#include "vtkKSDLDisplayableManagerGroup.h"

#include <functional>

/// The displayable managers of this library, entered into the group's class
/// registry on first use (internal to the library).
class vtkKSDLDisplayableManagerBuiltIns
{
public:
  typedef std::function<void(const char*, vtkKSDLDisplayableManagerGroup::DisplayableManagerNewFunction)> Adder;
  static void Register(const Adder& add);
};

#endif
