#ifndef itkFactoryRegistrarFormats_h
#define itkFactoryRegistrarFormats_h

// Registration of the image toolkit's file formats from the lists of
// ITKFormats.cmake. A list is registered in its order with
//
//   TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_SUITE_FORMATS)   // at namespace scope
//   TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_SUITE_FORMATS); // in a function
//
// The toolkit's registration functions register each format once per
// process however often they are called: a process keeps the order of its
// first registrations.

#include "itkFactoryRegistrarFormatLists.h"

#define TARNEL_ITK_DECLARE_IMAGE_FORMAT(name) void name##ImageIOFactoryRegister__Private();
#define TARNEL_ITK_DECLARE_TRANSFORM_FORMAT(name) void name##TransformIOFactoryRegister__Private();
#define TARNEL_ITK_REGISTER_IMAGE_FORMAT(name) itk::name##ImageIOFactoryRegister__Private();
#define TARNEL_ITK_REGISTER_TRANSFORM_FORMAT(name) itk::name##TransformIOFactoryRegister__Private();

/// Declares the toolkit's registration functions of the formats of a list.
#define TARNEL_ITK_DECLARE_IMAGE_FORMATS(list) \
  namespace itk                                \
  {                                            \
  list(TARNEL_ITK_DECLARE_IMAGE_FORMAT)        \
  }
#define TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(list) \
  namespace itk                                    \
  {                                                \
  list(TARNEL_ITK_DECLARE_TRANSFORM_FORMAT)        \
  }

/// Registers the formats of a list, in its order.
#define TARNEL_ITK_REGISTER_IMAGE_FORMATS(list) \
  do                                            \
  {                                             \
    list(TARNEL_ITK_REGISTER_IMAGE_FORMAT)      \
  } while (false)
#define TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(list) \
  do                                                \
  {                                                 \
    list(TARNEL_ITK_REGISTER_TRANSFORM_FORMAT)      \
  } while (false)

#endif
