/*
 * Keeps a vtkVolumeProperty with its colour, scalar opacity and gradient opacity functions inside
 * a node, and turns them into text and back. Changes made directly on the property or its
 * functions arrive in ProcessKSDLEvents through observers, which ObserveVolumeProperty sets anew
 * whenever a function may have been replaced. Text passes through ReadNumbers and ReadPoints into
 * flat arrays of doubles, and SetFunctionPoints loads those into the toolkit's functions.
 * NumberOfIndependentComponents decides how many components are observed, written and taken over,
 * so it has to be set before those steps run.
 */
#include "vtkKSDLVolumePropertyNode.h"

#include <vtkCallbackCommand.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLVolumePropertyNode);

//----------------------------------------------------------------------------
class vtkKSDLVolumePropertyNode::vtkObservedObjects
{
public:
  // Each entry pairs an observed object with the tag AddObserver gave for it. The smart pointer
  // keeps a function alive after the property has dropped it, so that its observer can still be
  // removed.
  std::vector<std::pair<vtkSmartPointer<vtkObject>, unsigned long>> Observations;

  void Clear()
  {
    for (auto& observation : this->Observations)
    {
      observation.first->RemoveObserver(observation.second);
    }
    this->Observations.clear();
  }
};

namespace
{
/// Reads the numbers of \a text; false when a token is not a finite number.
bool ReadNumbers(const std::string& text, std::vector<double>& numbers)
{
  // Numbers are separated by blanks, tabs or line breaks. Empty text, or text of white space
  // alone, gives true with an empty list, so callers that need a number test for that themselves.
  numbers.clear();
  const char* cursor = text.c_str();
  while (*cursor)
  {
    while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r')
    {
      ++cursor;
    }
    // Reached after trailing white space, which is not an error.
    if (!*cursor)
    {
      break;
    }
    char* end = nullptr;
    const double value = std::strtod(cursor, &end);
    // strtod leaves end at cursor when it finds no number. It also accepts "nan" and "inf" and
    // turns 1e999 into infinity; the finite test rejects these, which keeps the later sorting by x
    // well defined.
    if (end == cursor || !std::isfinite(value))
    {
      return false;
    }
    // A number must be followed by white space or the end of the text, so "1.5abc" is refused and
    // not read as 1.5.
    if (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')
    {
      return false;
    }
    numbers.push_back(value);
    cursor = end;
  }
  return true;
}

/// The point count and the values after it, when the count matches.
bool ReadPoints(const std::string& text, int valuesPerPoint, std::vector<double>& values)
{
  std::vector<double> numbers;
  if (!ReadNumbers(text, numbers) || numbers.empty())
  {
    return false;
  }
  const double count = numbers[0];
  // The count is checked while it is still a double, because converting a negative or far too
  // large double to an integer is undefined. A count such as 3.5 is refused too. The limit is
  // multiplied by valuesPerPoint since the count may stand for values.
  if (count < 0 || count != std::floor(count) ||
      count > static_cast<double>(vtkKSDLVolumePropertyNode::MaximumNumberOfPoints) * valuesPerPoint)
  {
    return false;
  }
  // The count is the number of values (as the usual text form has it) or,
  // when it fits, the number of points.
  const size_t available = numbers.size() - 1;
  size_t valueCount = static_cast<size_t>(count);
  // With two values per point, "4 0 0 100 1" counts values and "2 0 0 100 1" counts points. In the
  // second, 2 differs from the 4 numbers available but 2 * 2 equals them, so both texts give the
  // same two points.
  if (valueCount != available && valueCount * valuesPerPoint == available)
  {
    valueCount = available;
  }
  // Refuses a list that is shorter or longer than announced, and one that ends inside a point: "3
  // 0 1 5" with two values per point has the right length, but 3 % 2 is 1.
  if (valueCount != available || valueCount % valuesPerPoint != 0)
  {
    return false;
  }
  // The output is filled after the last check, so a refused text leaves it as it was. The text "0"
  // is accepted and gives no points.
  values.assign(numbers.begin() + 1, numbers.end());
  return true;
}

std::string NumbersToString(const std::vector<double>& values)
{
  // The leading number counts values, not points: two points of an opacity curve, (0, 0) and (100,
  // 1), become "4 0 0 100 1". An empty list becomes "0", which ReadPoints accepts.
  std::ostringstream text;
  text << values.size();
  for (double value : values)
  {
    text << " " << vtkKSDLNode::DoubleToString(value);
  }
  return text.str();
}

/// The points of \a values (\a stride values each, x first) as adding
/// them one by one leaves them: sorted by x, a later point at an x in the
/// place of an earlier one.
std::vector<double> SortedPoints(const std::vector<double>& values, size_t stride)
{
  // Point indices are sorted and not the values themselves, so the numbers of one point stay
  // together. Values left over after the last whole point are ignored.
  const size_t count = values.size() / stride;
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t(0));
  // The sort must be stable: points at the same x keep their order of arrival, which is how the
  // loop below knows the later one.
  std::stable_sort(order.begin(), order.end(),
    [&values, stride](size_t a, size_t b) { return values[a * stride] < values[b * stride]; });
  std::vector<double> sorted;
  sorted.reserve(count * stride);
  for (size_t k = 0; k < count; ++k)
  {
    // Skips a point when the next one has the same x, so the last of a run survives. Points at x =
    // 0, 10, 10 give two points, the second with the values of the last one.
    if (k + 1 < count && values[order[k + 1] * stride] == values[order[k] * stride])
    {
      continue;
    }
    sorted.insert(sorted.end(), values.begin() + order[k] * stride, values.begin() + (order[k] + 1) * stride);
  }
  return sorted;
}

/// Opacities and colour channels lie between 0 and 1.
double Fraction(double value)
{
  // 1.7 becomes 1 and -0.2 becomes 0.
  return std::max(0.0, std::min(value, 1.0));
}

/// Attribute name of a function of \a component ("scalarOpacity", "scalarOpacity1", ...).
std::string ComponentAttribute(const char* base, int component)
{
  // ReadXMLAttributes undoes this by cutting a last digit from 1 to 3 off the name, so a base name
  // must not itself end in such a digit.
  return component == 0 ? std::string(base) : std::string(base) + std::to_string(component);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode::vtkKSDLVolumePropertyNode()
  : Observed(new vtkObservedObjects)
{
  // The node holds the reference from New until the destructor's Delete. The object stays the same
  // one for the node's whole life; other methods change its contents and do not replace it.
  this->VolumeProperty = vtkVolumeProperty::New();
  // A property of its own, so that a new node does not render the default
  // ramps of the property class.
  this->VolumeProperty->SetInterpolationTypeToLinear();
  this->VolumeProperty->ShadeOn();
  this->VolumeProperty->SetAmbient(0.3);
  this->VolumeProperty->SetDiffuse(0.6);
  this->VolumeProperty->SetSpecular(0.5);
  this->VolumeProperty->SetSpecularPower(40.0);
  vtkNew<vtkColorTransferFunction> color;
  this->VolumeProperty->SetColor(0, color);
  vtkNew<vtkPiecewiseFunction> opacity;
  this->VolumeProperty->SetScalarOpacity(0, opacity);
  // Comes after the two empty functions are in place, so that these are the ones observed and the
  // getters find nothing to fill in.
  this->ObserveVolumeProperty();
}

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode::~vtkKSDLVolumePropertyNode()
{
  // Observers go first: a function that something else still holds can outlive this node, and its
  // events would then call into a deleted object.
  this->Observed->Clear();
  delete this->Observed;
  this->VolumeProperty->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "EffectiveRange: " << this->EffectiveRange[0] << " " << this->EffectiveRange[1] << "\n";
  os << indent << "NumberOfIndependentComponents: " << this->NumberOfIndependentComponents << "\n";
  os << indent << "ScalarOpacity: " << DataToString(this->GetScalarOpacity(0)) << "\n";
  os << indent << "Color: " << DataToString(this->GetColor(0)) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::ObserveVolumeProperty()
{
  // Starting from an empty list keeps observers from piling up over repeated calls. With one
  // component in use the list ends with seven entries: four events of the property and one for
  // each of its three functions.
  this->Observed->Clear();
  // Making the missing functions of the components in use changes the
  // property: those events are not news to anyone.
  this->InObserveVolumeProperty = true;
  // The getters are called before the property is observed again, because GetColor and
  // GetGradientOpacity may put new functions into it. Collecting the pointers first also means
  // that the observers go on the final objects.
  std::vector<vtkObject*> functions;
  for (int component = 0; component < this->NumberOfIndependentComponents; ++component)
  {
    functions.push_back(this->GetColor(component));
    functions.push_back(this->GetScalarOpacity(component));
    functions.push_back(this->GetGradientOpacity(component));
  }
  this->InObserveVolumeProperty = false;
  const unsigned long propertyEvents[] = { vtkCommand::ModifiedEvent, vtkCommand::StartInteractionEvent,
    vtkCommand::InteractionEvent, vtkCommand::EndInteractionEvent };
  for (unsigned long event : propertyEvents)
  {
    this->Observed->Observations.emplace_back(this->VolumeProperty,
      this->VolumeProperty->AddObserver(event, this->KSDLCallbackCommand));
  }
  for (vtkObject* function : functions)
  {
    if (function)
    {
      this->Observed->Observations.emplace_back(function,
        function->AddObserver(vtkCommand::ModifiedEvent, this->KSDLCallbackCommand));
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  if (caller == this->VolumeProperty)
  {
    // The flag is also set by AttachVolumeProperty, so that handing the property to a volume does
    // not count as a change of the node.
    if (this->InObserveVolumeProperty)
    {
      return;
    }
    if (event == vtkCommand::ModifiedEvent)
    {
      // A function may have been replaced: follow the new ones.
      this->ObserveVolumeProperty();
      this->StorableModified();
      this->Modified();
    }
    else
    {
      // Interaction events are passed on under their own name and do not mark the node as modified
      // or in need of saving.
      this->InvokeEvent(event, callData);
    }
    return;
  }
  // Reached for the single functions. Their points changed but the objects are the same, so the
  // observers can stay as they are.
  if (event == vtkCommand::ModifiedEvent && caller &&
      (vtkPiecewiseFunction::SafeDownCast(caller) || vtkColorTransferFunction::SafeDownCast(caller)))
  {
    this->StorableModified();
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkVolumeProperty* vtkKSDLVolumePropertyNode::GetVolumeProperty() const
{
  return this->VolumeProperty;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetVolumeProperty(vtkVolumeProperty* property)
{
  int wasModifying = this->StartModify();
  if (property)
  {
    // Copying into the node's own property keeps pointers from GetVolumeProperty, and volumes that
    // already use it, in step with the node. The number of components in use is not touched.
    this->VolumeProperty->DeepCopy(property);
  }
  else
  {
    vtkNew<vtkVolumeProperty> empty;
    this->VolumeProperty->DeepCopy(empty);
  }
  // The copy may have brought in other function objects, so the observers have to be set on those.
  this->ObserveVolumeProperty();
  this->StorableModified();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkColorTransferFunction* vtkKSDLVolumePropertyNode::GetColor(int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return nullptr;
  }
  // A component that has no colour function, or a grey one, gets an empty
  // colour function (the property would make a default ramp).
  if (this->VolumeProperty->GetColorChannels(component) != 3)
  {
    vtkNew<vtkColorTransferFunction> color;
    this->VolumeProperty->SetColor(component, color);
  }
  return this->VolumeProperty->GetRGBTransferFunction(component);
}

//----------------------------------------------------------------------------
vtkPiecewiseFunction* vtkKSDLVolumePropertyNode::GetScalarOpacity(int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return nullptr;
  }
  // The property makes a default function itself when the component has none, so an index in range
  // does not give null.
  return this->VolumeProperty->GetScalarOpacity(component);
}

//----------------------------------------------------------------------------
vtkPiecewiseFunction* vtkKSDLVolumePropertyNode::GetGradientOpacity(int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return nullptr;
  }
  // GetStoredGradientOpacity looks without creating, so an existing function is kept. The function
  // made otherwise is 1 at both ends, which leaves the opacity unchanged whatever the gradient.
  if (!this->VolumeProperty->GetStoredGradientOpacity(component))
  {
    vtkNew<vtkPiecewiseFunction> opacity;
    opacity->AddPoint(0.0, 1.0);
    opacity->AddPoint(255.0, 1.0);
    this->VolumeProperty->SetGradientOpacity(component, opacity);
  }
  return this->VolumeProperty->GetGradientOpacity(component);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetColor(vtkColorTransferFunction* color, int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return;
  }
  // Nothing is observed here: the property's own modified event leads through ProcessKSDLEvents to
  // ObserveVolumeProperty, which picks up the new function. The two setters below rely on the same
  // path.
  this->VolumeProperty->SetColor(component, color);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetScalarOpacity(vtkPiecewiseFunction* opacity, int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return;
  }
  this->VolumeProperty->SetScalarOpacity(component, opacity);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetGradientOpacity(vtkPiecewiseFunction* opacity, int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return;
  }
  this->VolumeProperty->SetGradientOpacity(component, opacity);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::AttachVolumeProperty(vtkVolume* volume)
{
  if (!volume || volume->GetProperty() == this->VolumeProperty)
  {
    return;
  }
  // The earlier value is restored, not simply set to false, so that a call made while the flag is
  // already set does not clear it too early.
  const bool wasIgnoring = this->InObserveVolumeProperty;
  this->InObserveVolumeProperty = true;
  volume->SetProperty(this->VolumeProperty);
  this->InObserveVolumeProperty = wasIgnoring;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetEffectiveRange(double minimum, double maximum)
{
  // An unchanged range sends no events, so setting the same values again neither marks the node
  // for saving nor makes listeners work.
  if (this->EffectiveRange[0] == minimum && this->EffectiveRange[1] == maximum)
  {
    return;
  }
  this->EffectiveRange[0] = minimum;
  this->EffectiveRange[1] = maximum;
  this->StorableModified();
  this->Modified();
  this->InvokeCustomModifiedEvent(EffectiveRangeModified, nullptr);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::CalculateEffectiveRange(int component)
{
  if (component < 0 || component >= MaximumNumberOfComponents)
  {
    return false;
  }
  // The limits start reversed, so the first function found sets both of them. Colours from 0 to
  // 100 and opacities from -50 to 80 give -50 to 100.
  double range[2] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MIN };
  bool found = false;
  vtkColorTransferFunction* color = this->GetColor(component);
  // A function without points has no range of its own and must not pull the result towards some
  // default value.
  if (color && color->GetSize() > 0)
  {
    double colorRange[2];
    color->GetRange(colorRange);
    range[0] = std::min(range[0], colorRange[0]);
    range[1] = std::max(range[1], colorRange[1]);
    found = true;
  }
  vtkPiecewiseFunction* opacity = this->GetScalarOpacity(component);
  if (opacity && opacity->GetSize() > 0)
  {
    double opacityRange[2];
    opacity->GetRange(opacityRange);
    range[0] = std::min(range[0], opacityRange[0]);
    range[1] = std::max(range[1], opacityRange[1]);
    found = true;
  }
  // With both functions empty the old effective range stays in force.
  if (!found)
  {
    return false;
  }
  this->SetEffectiveRange(range[0], range[1]);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetNumberOfIndependentComponents(int count)
{
  // Out of range counts are clamped and not refused: 0 becomes 1. The cast gives std::min two
  // arguments of the same type, which it needs.
  count = std::max(1, std::min(count, static_cast<int>(MaximumNumberOfComponents)));
  if (count == this->NumberOfIndependentComponents)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Going from 1 to 3 gives components 1 and 2 copies of the functions of component 0. They are
  // deep copies, so editing one component leaves the others alone. When the count shrinks the loop
  // does not run, and the functions of the dropped components stay in the property, to be
  // overwritten if the count grows again.
  for (int component = this->NumberOfIndependentComponents; component < count; ++component)
  {
    vtkNew<vtkColorTransferFunction> color;
    color->DeepCopy(this->GetColor(0));
    this->VolumeProperty->SetColor(component, color);
    vtkNew<vtkPiecewiseFunction> opacity;
    opacity->DeepCopy(this->GetScalarOpacity(0));
    this->VolumeProperty->SetScalarOpacity(component, opacity);
    vtkNew<vtkPiecewiseFunction> gradient;
    gradient->DeepCopy(this->GetGradientOpacity(0));
    this->VolumeProperty->SetGradientOpacity(component, gradient);
  }
  this->NumberOfIndependentComponents = count;
  // The new count must be stored before this call, which goes by it to choose the functions to
  // observe.
  this->ObserveVolumeProperty();
  this->StorableModified();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumePropertyNode::DataToString(vtkPiecewiseFunction* function)
{
  std::vector<double> values;
  // The test of function is part of the loop condition, so a null function gives the same text as
  // an empty one, "0".
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[4];
    function->GetNodeValue(i, node);
    // A node holds x, y, mid point and sharpness. This short form keeps the first two;
    // NodeDataToString keeps all four.
    values.push_back(node[0]);
    values.push_back(node[1]);
  }
  return NumbersToString(values);
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumePropertyNode::DataToString(vtkColorTransferFunction* function)
{
  std::vector<double> values;
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[6];
    function->GetNodeValue(i, node);
    // Takes x, red, green and blue from the six numbers of a node and leaves out mid point and
    // sharpness.
    values.insert(values.end(), node, node + 4);
  }
  return NumbersToString(values);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::DataFromString(const std::string& text, vtkPiecewiseFunction* function)
{
  std::vector<double> values;
  // A bad text is refused before the function is touched, so the caller keeps the old curve. The
  // other readers below work in the same way.
  if (!function || !ReadPoints(text, 2, values))
  {
    return false;
  }
  std::vector<double> points;
  points.reserve(values.size() * 2);
  for (size_t i = 0; i + 1 < values.size(); i += 2)
  {
    // Each pair is widened to the four numbers SetFunctionPoints expects, with the default mid
    // point 0.5 and sharpness 0: "2 0 0 100 1.5" gives 0 0 0.5 0 and 100 1 0.5 0. The x is a data
    // value and is not clamped.
    points.insert(points.end(), { values[i], Fraction(values[i + 1]), 0.5, 0.0 });
  }
  SetFunctionPoints(function, points);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::DataFromString(const std::string& text, vtkColorTransferFunction* function)
{
  std::vector<double> values;
  if (!function || !ReadPoints(text, 4, values))
  {
    return false;
  }
  std::vector<double> points;
  points.reserve(values.size() / 4 * 6);
  for (size_t i = 0; i + 3 < values.size(); i += 4)
  {
    // Four numbers become six in the same way, with the three colour channels clamped.
    points.insert(points.end(),
      { values[i], Fraction(values[i + 1]), Fraction(values[i + 2]), Fraction(values[i + 3]), 0.5, 0.0 });
  }
  SetFunctionPoints(function, points);
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumePropertyNode::NodeDataToString(vtkPiecewiseFunction* function)
{
  std::vector<double> values;
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[4];
    function->GetNodeValue(i, node);
    values.insert(values.end(), node, node + 4);
  }
  return NumbersToString(values);
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumePropertyNode::NodeDataToString(vtkColorTransferFunction* function)
{
  std::vector<double> values;
  for (int i = 0; function && i < function->GetSize(); ++i)
  {
    double node[6];
    function->GetNodeValue(i, node);
    // The order is x, red, green, blue, mid point, sharpness, the same that AddRGBPoint takes, so
    // the text can be loaded without rearranging.
    values.insert(values.end(), node, node + 6);
  }
  return NumbersToString(values);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::NodeDataFromString(const std::string& text, vtkPiecewiseFunction* function)
{
  std::vector<double> values;
  if (!function || !ReadPoints(text, 4, values))
  {
    return false;
  }
  for (size_t i = 0; i + 3 < values.size(); i += 4)
  {
    // Starts at 1 to pass over x, which may have any finite value. The opacity, mid point and
    // sharpness all lie between 0 and 1.
    for (size_t k = 1; k < 4; ++k)
    {
      values[i + k] = Fraction(values[i + k]);
    }
  }
  SetFunctionPoints(function, values);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::NodeDataFromString(const std::string& text, vtkColorTransferFunction* function)
{
  std::vector<double> values;
  if (!function || !ReadPoints(text, 6, values))
  {
    return false;
  }
  for (size_t i = 0; i + 5 < values.size(); i += 6)
  {
    for (size_t k = 1; k < 6; ++k)
    {
      values[i + k] = Fraction(values[i + k]);
    }
  }
  SetFunctionPoints(function, values);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetFunctionPoints(vtkPiecewiseFunction* function, const std::vector<double>& points)
{
  if (!function)
  {
    return;
  }
  // Sorting and dropping repeated x values first makes index i here the same as node i in the
  // function, which the second loop depends on.
  const std::vector<double> sorted = SortedPoints(points, 4);
  const int count = static_cast<int>(sorted.size() / 4);
  function->RemoveAllPoints();
  if (count == 0)
  {
    return;
  }
  // The toolkit takes x and y in one pass (mid point 0.5, sharpness 0) and
  // sets a point's other values in place while its x stays.
  std::vector<double> xy(2 * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
  {
    xy[2 * i] = sorted[4 * i];
    xy[2 * i + 1] = sorted[4 * i + 1];
  }
  function->FillFromDataPointer(count, xy.data());
  for (int i = 0; i < count; ++i)
  {
    // Points with the default shape are already right after the fill, so a plain curve needs no
    // further calls.
    if (sorted[4 * i + 2] != 0.5 || sorted[4 * i + 3] != 0.0)
    {
      double node[4] = { sorted[4 * i], sorted[4 * i + 1], sorted[4 * i + 2], sorted[4 * i + 3] };
      function->SetNodeValue(i, node);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::SetFunctionPoints(vtkColorTransferFunction* function, const std::vector<double>& points)
{
  if (!function)
  {
    return;
  }
  const std::vector<double> sorted = SortedPoints(points, 6);
  const int count = static_cast<int>(sorted.size() / 6);
  function->RemoveAllPoints();
  // A table needs two ends, so a single point goes straight to the loop at the bottom. The table
  // also cannot carry a mid point or sharpness, so one point with other values rules it out.
  bool defaults = count >= 2;
  for (int i = 0; defaults && i < count; ++i)
  {
    defaults = sorted[6 * i + 4] == 0.5 && sorted[6 * i + 5] == 0.0;
  }
  if (defaults)
  {
    // Evenly spaced points in one pass; kept when the toolkit's spacing
    // gives every point its x exactly.
    std::vector<double> rgb(3 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
      std::copy(sorted.begin() + 6 * i + 1, sorted.begin() + 6 * i + 4, rgb.begin() + 3 * i);
    }
    function->BuildFunctionFromTable(sorted[0], sorted[6 * (count - 1)], count, rgb.data());
    // The comparison is exact on purpose: x values 0, 50, 100 come back unchanged and are kept,
    // while 0, 10, 100 come back with 50 in the middle and fail, so the function is emptied and
    // built point by point.
    bool exact = function->GetSize() == count;
    for (int i = 0; exact && i < count; ++i)
    {
      double node[6];
      function->GetNodeValue(i, node);
      exact = std::equal(node, node + 6, sorted.begin() + 6 * i);
    }
    if (exact)
    {
      return;
    }
    function->RemoveAllPoints();
  }
  for (int i = 0; i < count; ++i)
  {
    const double* p = sorted.data() + 6 * i;
    function->AddRGBPoint(p[0], p[1], p[2], p[3], p[4], p[5]);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumePropertyNode::SetLighting(vtkVolumeProperty* property, int component, const std::string& name,
  double value)
{
  if (!property || component < 0 || component >= MaximumNumberOfComponents || !std::isfinite(value))
  {
    return false;
  }
  // The specular power is an exponent and not a fraction, so it has a limit of its own.
  if (name == "specularPower")
  {
    property->SetSpecularPower(component, std::max(0.0, std::min(value, MaximumSpecularPower)));
    return true;
  }
  if (name == "diffuse")
  {
    property->SetDiffuse(component, Fraction(value));
  }
  else if (name == "ambient")
  {
    property->SetAmbient(component, Fraction(value));
  }
  else if (name == "specular")
  {
    property->SetSpecular(component, Fraction(value));
  }
  else
  {
    // An unknown name changes nothing and tells the caller so.
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::TakeVolumeProperty(vtkVolumeProperty* property)
{
  if (!property)
  {
    this->SetVolumeProperty(nullptr);
    return;
  }
  int wasModifying = this->StartModify();
  // The settings of the components in use are copied one by one (a copy of
  // the whole property makes functions for every component the property
  // could have: a file of 100,000 properties took gigabytes), then the
  // functions themselves go in; \a property gets empty ones.
  vtkVolumeProperty* target = this->VolumeProperty;
  target->SetIndependentComponents(property->GetIndependentComponents());
  target->SetInterpolationType(property->GetInterpolationType());
  target->SetTransferFunctionMode(property->GetTransferFunctionMode());
  target->SetUseClippedVoxelIntensity(property->GetUseClippedVoxelIntensity());
  target->SetClippedVoxelIntensity(property->GetClippedVoxelIntensity());
  // Goes by the node's own count, not by anything in the given property, so the caller has to set
  // the number of components first.
  for (int c = 0; c < this->NumberOfIndependentComponents; ++c)
  {
    target->SetComponentWeight(c, property->GetComponentWeight(c));
    target->SetShade(c, property->GetShade(c));
    target->SetAmbient(c, property->GetAmbient(c));
    target->SetDiffuse(c, property->GetDiffuse(c));
    target->SetSpecular(c, property->GetSpecular(c));
    target->SetSpecularPower(c, property->GetSpecularPower(c));
    target->SetScalarOpacityUnitDistance(c, property->GetScalarOpacityUnitDistance(c));
    target->SetDisableGradientOpacity(c, property->GetDisableGradientOpacity(c));
    if (property->GetColorChannels(c) == 3)
    {
      // The order matters: the node's property takes its reference before the other one lets go,
      // so the function is not freed in between. Replacing it there afterwards leaves the two
      // properties without a shared function.
      target->SetColor(c, property->GetRGBTransferFunction(c));
      property->SetColor(c, vtkSmartPointer<vtkColorTransferFunction>::New());
    }
    else
    {
      target->SetColor(c, property->GetGrayTransferFunction(c));
      property->SetColor(c, vtkSmartPointer<vtkPiecewiseFunction>::New());
    }
    target->SetScalarOpacity(c, property->GetScalarOpacity(c));
    property->SetScalarOpacity(c, vtkSmartPointer<vtkPiecewiseFunction>::New());
    // Asks for the stored function, since the plain getter could hand out a default one and there
    // would be nothing to move.
    if (vtkPiecewiseFunction* gradient = property->GetStoredGradientOpacity(c))
    {
      target->SetGradientOpacity(c, gradient);
      property->SetGradientOpacity(c, vtkSmartPointer<vtkPiecewiseFunction>::New());
    }
  }
  this->ObserveVolumeProperty();
  this->StorableModified();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumePropertyNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLVolumePropertyStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  vtkVolumeProperty* property = this->VolumeProperty;
  // The numbers of the whole property come first and those of the components after them.
  // ReadXMLAttributes works through attributes in the order given, and the component count has to
  // be known before the functions arrive.
  WriteXMLAttribute(of, "interpolation", std::to_string(property->GetInterpolationType()));
  WriteXMLAttribute(of, "independentComponents", std::to_string(property->GetIndependentComponents()));
  WriteXMLAttribute(of, "numberOfIndependentComponents", std::to_string(this->NumberOfIndependentComponents));
  WriteXMLAttribute(of, "effectiveRange", DoublesToString(this->EffectiveRange, 2));
  for (int component = 0; component < this->NumberOfIndependentComponents; ++component)
  {
    WriteXMLAttribute(of, ComponentAttribute("shade", component).c_str(),
      std::to_string(property->GetShade(component)));
    WriteXMLAttribute(of, ComponentAttribute("diffuse", component).c_str(),
      DoubleToString(property->GetDiffuse(component)));
    WriteXMLAttribute(of, ComponentAttribute("ambient", component).c_str(),
      DoubleToString(property->GetAmbient(component)));
    WriteXMLAttribute(of, ComponentAttribute("specular", component).c_str(),
      DoubleToString(property->GetSpecular(component)));
    WriteXMLAttribute(of, ComponentAttribute("specularPower", component).c_str(),
      DoubleToString(property->GetSpecularPower(component)));
    // The long form is used so that mid points and sharpness are kept. The functions of the
    // components in use were already made by ObserveVolumeProperty, so the getters normally find
    // them in place.
    WriteXMLAttribute(of, ComponentAttribute("scalarOpacity", component).c_str(),
      NodeDataToString(this->GetScalarOpacity(component)));
    WriteXMLAttribute(of, ComponentAttribute("gradientOpacity", component).c_str(),
      NodeDataToString(this->GetGradientOpacity(component)));
    WriteXMLAttribute(of, ComponentAttribute("colorTransfer", component).c_str(),
      NodeDataToString(this->GetColor(component)));
    WriteXMLAttribute(of, ComponentAttribute("componentWeight", component).c_str(),
      DoubleToString(property->GetComponentWeight(component)));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  vtkVolumeProperty* property = this->VolumeProperty;
  // The list alternates names and values and ends with a null pointer.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const std::string name = a[0];
    const char* value = a[1];
    if (name == "interpolation")
    {
      // Any number other than that of nearest neighbour interpolation is read as linear.
      property->SetInterpolationType(
        atoi(value) == VTK_NEAREST_INTERPOLATION ? VTK_NEAREST_INTERPOLATION : VTK_LINEAR_INTERPOLATION);
      continue;
    }
    if (name == "independentComponents")
    {
      property->SetIndependentComponents(atoi(value) != 0);
      continue;
    }
    if (name == "numberOfIndependentComponents")
    {
      // Raising the count fills the new components with copies of component 0. If this came after
      // their own attributes, the copies would overwrite what had just been read.
      this->SetNumberOfIndependentComponents(atoi(value));
      continue;
    }
    if (name == "effectiveRange")
    {
      double range[2];
      // A range with one number missing is passed over and the present one kept.
      if (StringToDoubles(value, range, 2) == 2)
      {
        this->SetEffectiveRange(range);
      }
      continue;
    }
    // Per-component attributes: a base name and an optional component digit.
    std::string base = name;
    int component = 0;
    // "diffuse2" becomes base "diffuse" and component 2. A name without a digit belongs to
    // component 0, as ComponentAttribute writes it.
    if (!base.empty() && base.back() >= '1' && base.back() <= '3')
    {
      component = base.back() - '0';
      base.pop_back();
    }
    if (base == "shade")
    {
      property->SetShade(component, atoi(value) != 0);
    }
    else if (base == "diffuse" || base == "ambient" || base == "specular" || base == "specularPower" ||
             base == "componentWeight")
    {
      char* end = nullptr;
      const double number = std::strtod(value, &end);
      // One bad number costs just its own attribute; the loop goes on with the next.
      if (end == value || !std::isfinite(number))
      {
        vtkWarningMacro("ReadXMLAttributes: " << name << " is not a number: " << value);
        continue;
      }
      // SetLighting does not know this name, so the weight goes to the property directly. The
      // others go through SetLighting to be clamped.
      if (base == "componentWeight")
      {
        property->SetComponentWeight(component, number);
      }
      else
      {
        SetLighting(property, component, base, number);
      }
    }
    else if (base == "scalarOpacity" || base == "gradientOpacity" || base == "colorTransfer")
    {
      // Read into the node's own function (a copy of a large function is
      // made point by point by the toolkit); a text that is no list of
      // points leaves it as it was.
      const bool read = base == "scalarOpacity"     ? NodeDataFromString(value, this->GetScalarOpacity(component))
                        : base == "gradientOpacity" ? NodeDataFromString(value, this->GetGradientOpacity(component))
                                                    : NodeDataFromString(value, this->GetColor(component));
      if (!read)
      {
        vtkWarningMacro("ReadXMLAttributes: " << name << " is not a list of points");
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumePropertyNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVolumePropertyNode* node = vtkKSDLVolumePropertyNode::SafeDownCast(anode);
  // The superclass copy accepts other node types, but the property is copied just from a node of
  // this class, and not from the node itself.
  if (node && node != this)
  {
    // The functions are always copied: two nodes never share them.
    this->VolumeProperty->DeepCopy(node->GetVolumeProperty());
    // Set directly and not through SetNumberOfIndependentComponents, which would replace the
    // functions just copied with copies of component 0. It must also come before
    // ObserveVolumeProperty, which goes by this count.
    this->NumberOfIndependentComponents = node->NumberOfIndependentComponents;
    this->ObserveVolumeProperty();
    // Goes through the setter so that listeners hear of a new range, but only when it differs.
    this->SetEffectiveRange(node->GetEffectiveRange());
    this->StorableModified();
    this->Modified();
  }
  this->EndModify(wasModifying);
}
