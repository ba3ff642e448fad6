#include "itkFactoryRegistrar.h"
#include "itkFactoryRegistrarFormats.h"

#include <itkObjectFactoryBase.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

// The toolkit's own registration functions, exported by its IO libraries.
TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_REGISTRAR_FORMATS)
TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS)

namespace
{
// Runs once, when the loader loads the library. The toolkit consults the
// factories in registration order, so the order decides which IO handles a
// file that several accept (DCMTK would come before GDCM for DICOM files).
// The order has 21 places (ITKFormats.cmake); the toolkit 5.2 at hand has no
// DCMTK or Scanco image IO module, so those two stay empty (MGH files are
// read by our own IO, Libs/MGHImageIO).
struct FactoryRegistration
{
  FactoryRegistration()
  {
    TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_REGISTRAR_FORMATS);
    TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS);
    PutOrderFirst();
  }

  /// A process that loads the registrar late (the application, on first use)
  /// may have registered some of these formats before, through a library that
  /// reads the common formats on its own: those registrations kept their
  /// earlier place. The registrar's formats are moved, in the registrar's
  /// order, to the place of the first of them, so that the process ends up
  /// with the order of every Tarnel process whoever registered first. The
  /// factories registered ahead of all the formats keep their place ahead:
  /// the application's IO of the volumes it hands to its tools in memory
  /// must answer for their names before any file format looks for a file of
  /// that name.
  static void PutOrderFirst()
  {
#define TARNEL_ITK_IMAGE_FACTORY_NAME(name) #name "ImageIOFactory",
#define TARNEL_ITK_TRANSFORM_FACTORY_NAME(name) #name "TransformIOFactory",
    static const char* const order[] = { TARNEL_ITK_REGISTRAR_FORMATS(TARNEL_ITK_IMAGE_FACTORY_NAME)
        TARNEL_ITK_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FACTORY_NAME) };
#undef TARNEL_ITK_IMAGE_FACTORY_NAME
#undef TARNEL_ITK_TRANSFORM_FACTORY_NAME
    const std::list<itk::ObjectFactoryBase*> registered = itk::ObjectFactoryBase::GetRegisteredFactories();
    std::vector<itk::ObjectFactoryBase*> wanted;
    for (const char* name : order)
    {
      for (itk::ObjectFactoryBase* factory : registered)
      {
        if (std::strcmp(factory->GetNameOfClass(), name) == 0)
        {
          wanted.push_back(factory);
          break;
        }
      }
    }
    // The factories ahead of the first of the registrar's formats.
    std::vector<itk::ObjectFactoryBase*> ahead;
    for (itk::ObjectFactoryBase* factory : registered)
    {
      if (std::find(wanted.begin(), wanted.end(), factory) != wanted.end())
      {
        break;
      }
      ahead.push_back(factory);
    }
    std::vector<itk::ObjectFactoryBase*> current(registered.begin(), registered.end());
    current.erase(current.begin(), current.begin() + ahead.size());
    current.resize(std::min(current.size(), wanted.size()));
    if (current == wanted)
    {
      return; // the usual case: nothing was registered before the registrar
    }
    // Moving a factory to the front: the toolkit keeps its own reference to
    // the factories registered by their registration functions; unregistering
    // one drops it from the list only, and registering it again takes one
    // more reference, given back here so that the count stays as the toolkit
    // left it.
    const auto moveToFront = [](itk::ObjectFactoryBase* factory) {
      const itk::ObjectFactoryBase::Pointer keep = factory;
      const int references = keep->GetReferenceCount();
      itk::ObjectFactoryBase::UnRegisterFactory(keep);
      itk::ObjectFactoryBase::RegisterFactory(keep, itk::ObjectFactoryBase::InsertionPositionEnum::INSERT_AT_FRONT);
      while (keep->GetReferenceCount() > references)
      {
        keep->UnRegister();
      }
    };
    try
    {
      for (auto factory = wanted.rbegin(); factory != wanted.rend(); ++factory)
      {
        moveToFront(*factory);
      }
      for (auto factory = ahead.rbegin(); factory != ahead.rend(); ++factory)
      {
        moveToFront(*factory);
      }
    }
    catch (...)
    {
      // Registration only fails when the toolkit itself is broken; readers
      // then report that no IO can read the file.
    }
  }
};

const FactoryRegistration registration;
} // namespace

namespace tarnel_itk
{
void itkFactoryRegistrar() {}

void itkFactoryRegistration() {}
} // namespace tarnel_itk
