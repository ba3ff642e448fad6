/*
 * Manages the one process-wide translation object and sends texts to its translator. InstanceMutex
 * guards the instance pointer and the count of initializer objects, while a second mutex inside
 * the instance guards the translator. GetInstance creates the object on demand, and the destructor
 * of the last initializer releases it. Neither mutex is recursive, so locks are dropped before
 * calling code that may take the same one again.
 */
#include "vtkKSDLI18N.h"

#include "vtkKSDLTranslator.h"

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <mutex>

namespace
{
// Both are constant-initialized, so they are usable during static
// initialization and destruction of other translation units.
std::mutex InstanceMutex;
vtkKSDLI18N* Instance = nullptr;
// Number of live vtkKSDLI18NInitialize objects; the header defines a static one in each
// translation unit that includes it.
unsigned int InitializeCount = 0;
} // namespace

struct vtkKSDLI18N::Internals
{
  std::mutex Mutex;
  vtkSmartPointer<vtkKSDLTranslator> Translator;
};

//----------------------------------------------------------------------------
vtkKSDLI18NInitialize::vtkKSDLI18NInitialize()
{
  std::lock_guard<std::mutex> lock(InstanceMutex);
  ++InitializeCount;
}

//----------------------------------------------------------------------------
vtkKSDLI18NInitialize::~vtkKSDLI18NInitialize()
{
  // The result is carried out of the locked block because ClassFinalize takes the same mutex and
  // would deadlock if called inside it.
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(InstanceMutex);
    last = (--InitializeCount == 0);
  }
  if (last)
  {
    vtkKSDLI18N::ClassFinalize();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLI18N::ClassFinalize()
{
  vtkKSDLI18N* instance = nullptr;
  {
    std::lock_guard<std::mutex> lock(InstanceMutex);
    // The pointer is detached under the lock but released after it, so code run by the destruction
    // can still call GetInstance. Such a call would create a new instance.
    instance = Instance;
    Instance = nullptr;
  }
  if (instance)
  {
    // Drops only the reference held by the class; an object also referenced through New() lives on
    // until that reference is released.
    instance->Delete();
  }
}

//----------------------------------------------------------------------------
vtkKSDLI18N* vtkKSDLI18N::GetInstance()
{
  std::lock_guard<std::mutex> lock(InstanceMutex);
  if (!Instance)
  {
    // Allow an object factory override, as other VTK singletons do.
    vtkObject* object = vtkObjectFactory::CreateInstance("vtkKSDLI18N");
    // The cast is unchecked, so a factory override must derive from vtkKSDLI18N.
    Instance = object ? static_cast<vtkKSDLI18N*>(object) : new vtkKSDLI18N;
    Instance->InitializeObjectBase();
  }
  return Instance;
}

//----------------------------------------------------------------------------
vtkKSDLI18N* vtkKSDLI18N::New()
{
  vtkKSDLI18N* instance = vtkKSDLI18N::GetInstance();
  // Gives the caller a reference of its own, to be released with Delete() as for other VTK
  // objects.
  instance->Register(nullptr);
  return instance;
}

//----------------------------------------------------------------------------
vtkKSDLI18N::vtkKSDLI18N()
  : Internal(new Internals)
{
}

//----------------------------------------------------------------------------
vtkKSDLI18N::~vtkKSDLI18N()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLI18N::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  std::lock_guard<std::mutex> lock(this->Internal->Mutex);
  os << indent << "Translator: " << this->Internal->Translator.GetPointer() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLI18N::SetTranslator(vtkKSDLTranslator* translator)
{
  {
    // The lock ends before Modified(), whose observers may call GetTranslator and would otherwise
    // block on this mutex. Installing the same translator again returns without a modification.
    std::lock_guard<std::mutex> lock(this->Internal->Mutex);
    if (this->Internal->Translator == translator)
    {
      return;
    }
    this->Internal->Translator = translator;
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLTranslator* vtkKSDLI18N::GetTranslator()
{
  std::lock_guard<std::mutex> lock(this->Internal->Mutex);
  return this->Internal->Translator;
}

//----------------------------------------------------------------------------
std::string vtkKSDLI18N::Translate(const char* context, const char* sourceText, const char* disambiguation, int n)
{
  vtkKSDLI18N* self = vtkKSDLI18N::GetInstance();
  vtkSmartPointer<vtkKSDLTranslator> translator;
  {
    // Copying the smart pointer adds a reference, so the translator outlives a concurrent
    // SetTranslator. The translation itself then runs without the lock and does not hold up other
    // threads.
    std::lock_guard<std::mutex> lock(self->Internal->Mutex);
    translator = self->Internal->Translator;
  }
  if (!translator)
  {
    // A null source text becomes an empty one, since a std::string cannot be built from null.
    return vtkKSDLTranslator::ReplacePluralCount(sourceText ? sourceText : "", n);
  }
  return translator->Translate(context, sourceText, disambiguation, n);
}

//----------------------------------------------------------------------------
std::string vtkKSDLI18N::Format(const std::string& text, const std::vector<std::string>& arguments)
{
  std::string result;
  result.reserve(text.size());
  for (std::string::size_type i = 0; i < text.size(); ++i)
  {
    // Only one digit is read: "%2 of %1" with "5" and "3" gives "3 of 5", while "%10" with the
    // single argument "a" gives "a0". "%0" and a "%" at the end are copied as they are.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9')
    {
      const std::size_t argument = static_cast<std::size_t>(text[i + 1] - '1');
      if (argument < arguments.size())
      {
        result += arguments[argument];
        // Steps onto the digit; the loop's own increment then passes it. Without a matching
        // argument the "%" is copied below and the digit in the next round.
        ++i;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}
