/*
 * Keeps one list of tool prototypes for the process and answers a lookup by asking the matching
 * prototype for a new instance. Control starts in the static counter objects that the header
 * places in the units including it: the first one constructed runs classInitialize, the last one
 * destroyed runs classFinalize. The factory object comes from VTK's object factory if that offers
 * a fitting override, otherwise from a plain subclass defined here. The order of registration
 * carries through to the lookups and to both name lists.
 */
#include "vtkTarnelDynamicModelerToolFactory.h"

#include "vtkTarnelDynamicModelerAppendTool.h"
#include "vtkTarnelDynamicModelerBoundaryCutTool.h"
#include "vtkTarnelDynamicModelerCurveCutTool.h"
#include "vtkTarnelDynamicModelerExtrudeTool.h"
#include "vtkTarnelDynamicModelerHollowTool.h"
#include "vtkTarnelDynamicModelerMarginTool.h"
#include "vtkTarnelDynamicModelerMirrorTool.h"
#include "vtkTarnelDynamicModelerPlaneCutTool.h"
#include "vtkTarnelDynamicModelerROICutTool.h"
#include "vtkTarnelDynamicModelerRevolveTool.h"
#include "vtkTarnelDynamicModelerSelectByPointsTool.h"
#include "vtkTarnelDynamicModelerSubdivideTool.h"
#include "vtkTarnelDynamicModelerTool.h"

#include <vtkObjectFactory.h>

#include <algorithm>

namespace
{
// Both variables have constant initial values, so they are set before any static constructor runs.
// The counter therefore works whichever unit is initialised first.
unsigned int InitializerCount = 0;
vtkTarnelDynamicModelerToolFactory* Instance = nullptr;

vtkTarnelDynamicModelerToolFactory* MakeInstance()
{
  // CreateInstance gives null when no override is registered for this class name, and GetInstance
  // then makes the plain factory.
  vtkObject* override = vtkObjectFactory::CreateInstance("vtkTarnelDynamicModelerToolFactory");
  vtkTarnelDynamicModelerToolFactory* factory = vtkTarnelDynamicModelerToolFactory::SafeDownCast(override);
  if (!factory && override)
  {
    // An override of an unrelated type fails the cast. It is still a new object owned here, so it
    // is deleted before null is returned.
    override->Delete();
  }
  return factory;
}
} // namespace

// A plain factory, made only here (the constructor is protected).
class vtkTarnelDynamicModelerToolFactoryPlain : public vtkTarnelDynamicModelerToolFactory
{
public:
  static vtkTarnelDynamicModelerToolFactory* Make()
  {
    vtkTarnelDynamicModelerToolFactory* factory = new vtkTarnelDynamicModelerToolFactoryPlain;
    // An object made with plain new needs this call to complete its VTK set-up, as the standard
    // New macros do.
    factory->InitializeObjectBase();
    return factory;
  }
};

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactoryInitialize::vtkTarnelDynamicModelerToolFactoryInitialize()
{
  // The old value is compared, so only the step from 0 to 1 registers tools. With three including
  // units the counter goes 1, 2, 3 and the second and third constructors do nothing more.
  if (InitializerCount++ == 0)
  {
    vtkTarnelDynamicModelerToolFactory::classInitialize();
  }
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactoryInitialize::~vtkTarnelDynamicModelerToolFactoryInitialize()
{
  // The new value is compared here: with three units the counter falls 2, 1, 0 and only the last
  // destructor releases the factory.
  if (--InitializerCount == 0)
  {
    vtkTarnelDynamicModelerToolFactory::classFinalize();
  }
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactory::vtkTarnelDynamicModelerToolFactory() = default;

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactory::~vtkTarnelDynamicModelerToolFactory() = default;

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerToolFactory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactory* vtkTarnelDynamicModelerToolFactory::GetInstance()
{
  // Made on first use and then reused. A call after classFinalize makes a new factory with an
  // empty list, because only classInitialize adds the tools.
  if (!Instance)
  {
    Instance = MakeInstance();
    if (!Instance)
    {
      Instance = vtkTarnelDynamicModelerToolFactoryPlain::Make();
    }
  }
  return Instance;
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerToolFactory* vtkTarnelDynamicModelerToolFactory::New()
{
  vtkTarnelDynamicModelerToolFactory* instance = GetInstance();
  // The caller gets the shared object, not a fresh one, and must release this reference. The
  // matching Delete then leaves the reference held through Instance in place.
  instance->Register(nullptr);
  return instance;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerToolFactory::classInitialize()
{
  vtkTarnelDynamicModelerToolFactory* factory = GetInstance();
  // Each temporary smart pointer lives until the end of its statement. The list has taken its own
  // reference by then; a refused tool is destroyed with the temporary. A second call of this
  // method adds nothing, since each class is already present.
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerPlaneCutTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerExtrudeTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerRevolveTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerSubdivideTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerHollowTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerMarginTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerMirrorTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerCurveCutTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerBoundaryCutTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerAppendTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerROICutTool>::New());
  factory->RegisterDynamicModelerTool(vtkSmartPointer<vtkTarnelDynamicModelerSelectByPointsTool>::New());
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerToolFactory::classFinalize()
{
  if (Instance)
  {
    // Drops only the factory's own reference. If a caller still holds one from New, the object
    // lives on, but Instance no longer points to it.
    Instance->Delete();
    Instance = nullptr;
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerToolFactory::RegisterDynamicModelerTool(vtkTarnelDynamicModelerTool* tool)
{
  // Null is refused without a warning, unlike a duplicate class.
  if (!tool)
  {
    return false;
  }
  for (const auto& registered : this->RegisteredTools)
  {
    // GetClassName returns a C string; wrapping one side in std::string compares the text and not
    // the two pointers.
    if (std::string(registered->GetClassName()) == tool->GetClassName())
    {
      vtkWarningMacro("RegisterStreamingCodec failed: tool is already registered");
      return false;
    }
  }
  // The smart pointer built from the raw pointer adds a reference, so the caller may release its
  // own afterwards.
  this->RegisteredTools.emplace_back(tool);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerToolFactory::UnregisterDynamicModelerToolByClassName(const std::string& className)
{
  auto it = std::find_if(this->RegisteredTools.begin(), this->RegisteredTools.end(),
    [&className](
      const vtkSmartPointer<vtkTarnelDynamicModelerTool>& tool) { return className == tool->GetClassName(); });
  if (it == this->RegisteredTools.end())
  {
    vtkWarningMacro("UnRegisterStreamingCodecByClassName failed: tool not found");
    return false;
  }
  // Registration allows one prototype per class, so the entry found is the only match. Erasing it
  // releases the reference and keeps the order of the others.
  this->RegisteredTools.erase(it);
  return true;
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerToolFactory::CreateToolByClassName(const std::string& className)
{
  for (const auto& tool : this->RegisteredTools)
  {
    if (className == tool->GetClassName())
    {
      // The prototype stays in the list and is not handed out; the caller gets what its
      // CreateToolInstance makes.
      return tool->CreateToolInstance();
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerToolFactory::CreateToolByName(const std::string& name)
{
  for (const auto& tool : this->RegisteredTools)
  {
    const char* toolName = tool->GetName();
    // The null test must come first, because comparing a std::string with a null pointer is
    // undefined. Display names are not checked for duplicates on registration, so the earliest
    // registered match wins.
    if (toolName && name == toolName)
    {
      return tool->CreateToolInstance();
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
const std::vector<std::string> vtkTarnelDynamicModelerToolFactory::GetDynamicModelerToolClassNames()
{
  std::vector<std::string> names;
  for (const auto& tool : this->RegisteredTools)
  {
    names.emplace_back(tool->GetClassName());
  }
  return names;
}

//----------------------------------------------------------------------------
const std::vector<std::string> vtkTarnelDynamicModelerToolFactory::GetDynamicModelerToolNames()
{
  std::vector<std::string> names;
  for (const auto& tool : this->RegisteredTools)
  {
    // A tool with a null name still gets an entry, so an index means the same tool here and in the
    // class name list.
    names.emplace_back(tool->GetName() ? tool->GetName() : "");
  }
  return names;
}
