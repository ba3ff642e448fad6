#ifndef vtkToolkitBridgeTestUtilities_h
#define vtkToolkitBridgeTestUtilities_h

// Helpers of the image bridge's tests: the factories registered with the
// image toolkit, and reading and writing a file through the bridge.

#include <vtkToolkitBridgeArchetypeImageSeriesScalarReader.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include "vtkNrrdBridgeTestUtilities.h"

#include <itkObjectFactoryBase.h>

#include <QString>
#include <QStringList>
#include <QtTest>

namespace vtkToolkitBridgeTestUtilities
{
/// The factories registered with the image toolkit, in their order; with a
/// suffix, only those whose class name ends with it ("ImageIOFactory").
inline QStringList RegisteredFactoryNames(const QString& suffix = QString())
{
  QStringList names;
  for (itk::ObjectFactoryBase* factory : itk::ObjectFactoryBase::GetRegisteredFactories())
  {
    const QString name = factory->GetNameOfClass();
    if (name.endsWith(suffix))
    {
      names << name;
    }
  }
  return names;
}

/// Reads a file with the vector reader (the scalar one when \a scalar), in
/// its native scalar type, orientation and origin; the reader is returned for
/// its getters.
inline vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> Read(const QString& file, bool scalar = false,
  bool singleFile = false)
{
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader;
  if (scalar)
  {
    reader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesScalarReader>::New();
  }
  else
  {
    reader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesVectorReader>::New();
  }
  reader->SetArchetype(file.toUtf8().constData());
  reader->SetSingleFile(singleFile);
  reader->SetOutputScalarTypeToNative();
  reader->SetDesiredCoordinateOrientationToNative();
  reader->SetUseNativeOriginOn();
  reader->Update();
  return reader;
}

/// Writes \a image to \a file with the bridge's writer and reads it back as
/// a single file: the voxels must come back as written (checked with the
/// test macros of the calling test function).
inline void WriteAndRead(vtkImageData* image, const QString& file)
{
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  QVERIFY(writer->Write());
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true, true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QVERIFY(vtkNrrdBridgeTestUtilities::SameValues(reader->GetOutput()->GetPointData()->GetScalars(),
    image->GetPointData()->GetScalars()));
}
} // namespace vtkToolkitBridgeTestUtilities

#endif
