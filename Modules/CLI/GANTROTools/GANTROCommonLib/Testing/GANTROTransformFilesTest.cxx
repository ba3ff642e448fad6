// Transform files.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "GANTROTransformFixtures.h"

#include <itkEuler3DTransform.h>
#include <itkImageFileReader.h>
#include <itkTransformFileReader.h>
#include <itksys/SystemTools.hxx>

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fstream>

using namespace GANTROTest;

namespace
{

// Checks reading and writing of transform files in both directions against ITK's own file classes:
// what the fixtures write with ITK's writer is read by ReadTransformFromDisk, and inverse and
// rigid files the library writes are read back with ITK's reader. Later tests cover the return
// codes for results that can't be written in full and the extraction of a rigid part from other
// transforms. ReadTransformFile returns a copy of the reader's list, whose smart pointers keep the
// transforms alive after the reader is gone.
itk::TransformFileReaderTemplate<double>::TransformListType ReadTransformFile(const std::string& fileName)
{
  itk::TransformFileReaderTemplate<double>::Pointer reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return *reader->GetTransformList();
}

// Compares element by element with an absolute tolerance. Arrays of different length are unequal,
// and a tolerance of 0 asks for exact equality.
bool SameParameters(const itk::OptimizerParameters<double>& a, const itk::OptimizerParameters<double>& b,
  double tolerance)
{
  if (a.GetSize() != b.GetSize())
  {
    return false;
  }
  for (unsigned int i = 0; i < a.GetSize(); ++i)
  {
    if (std::abs(a[i] - b[i]) > tolerance)
    {
      return false;
    }
  }
  return true;
}

} // namespace

// One temporary folder serves all tests of the object, so each test needs file names of its own; a
// leftover file would upset the checks that a file does not exist. QObject has to stay the first
// base class for the meta-object compiler.
class GANTROTransformFilesTest : public QObject, private TemporaryFolder
{
  Q_OBJECT

private slots:
  // --- transform files ---------------------------------------------------

  void readsMatlabAffine()
  {
    const std::string name = Path("affine.mat");
    itk::AffineTransformType::Pointer affine = SomeAffine();
    WriteTransformFile<double>(name, { affine.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(name);
    QVERIFY(read.IsNotNull());
    QCOMPARE(std::string(read->GetNameOfClass()), std::string("AffineTransform"));
    QVERIFY(SameParameters(read->GetParameters(), affine->GetParameters(), 1e-12));
    // The fixed parameters of an affine transform are its centre, here (5, 5, 5). Matrix and
    // translation alone would not show that the mapping survived.
    QVERIFY(SameParameters(read->GetFixedParameters(), affine->GetFixedParameters(), 1e-12));
    QVERIFY(capture.Output().find("Read ITK transform from file: " + name + "\n") != std::string::npos);
    QVERIFY(capture.Output().find("HACK: 0  AffineTransform\n") != std::string::npos);
    // The log numbers the transforms it found, so a missing entry 1 means the file gave exactly
    // one.
    QVERIFY(capture.Output().find("HACK: 1") == std::string::npos);
  }

  // Qt Test calls this before readsEveryKind and then runs that test once per row. The column name
  // must match the variable in QFETCH, and each value is both the choice of branch and the class
  // name expected after reading.
  void readsEveryKind_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rigid") << "VersorRigid3DTransform";
    QTest::newRow("scale-versor") << "ScaleVersor3DTransform";
    QTest::newRow("scale-skew-versor") << "ScaleSkewVersor3DTransform";
    QTest::newRow("similarity") << "Similarity3DTransform";
    QTest::newRow("thin-plate spline") << "ThinPlateR2LogRSplineKernelTransform";
    QTest::newRow("B-spline") << "BSplineTransform";
  }

  void readsEveryKind()
  {
    QFETCH(QString, kind);
    itk::GenericTransformType::Pointer written;
    if (kind == "VersorRigid3DTransform")
    {
      auto rigid = itk::VersorRigid3DTransformType::New();
      itk::VersorRigid3DTransformType::VersorType versor;
      itk::VersorRigid3DTransformType::VersorType::VectorType axis;
      axis[0] = 0.2;
      axis[1] = 0.3;
      axis[2] = 0.9;
      // Set takes the axis and an angle in radians and normalises the axis itself, so the axis
      // need not have length 1.
      versor.Set(axis, 0.3);
      rigid->SetRotation(versor);
      written = rigid;
    }
    else if (kind == "ScaleVersor3DTransform")
    {
      auto t = itk::ScaleVersor3DTransformType::New();
      itk::ScaleVersor3DTransformType::ScaleVectorType scale;
      scale[0] = 1.1;
      scale[1] = 0.9;
      scale[2] = 1.2;
      t->SetScale(scale);
      written = t;
    }
    else if (kind == "ScaleSkewVersor3DTransform")
    {
      auto t = itk::ScaleSkewVersor3DTransformType::New();
      // Starting from the current parameters keeps the rest at identity. The order is versor,
      // translation, scale and skew, three values for each of the first three, so index 9 is the
      // first skew value.
      itk::ScaleSkewVersor3DTransformType::ParametersType p = t->GetParameters();
      p[9] = 0.05;
      t->SetParameters(p);
      written = t;
    }
    else if (kind == "Similarity3DTransform")
    {
      auto t = itk::Similarity3DTransformType::New();
      t->SetScale(2.0);
      written = t;
    }
    else if (kind == "ThinPlateR2LogRSplineKernelTransform")
    {
      auto t = itk::ThinPlateSpline3DTransformType::New();
      auto source = itk::ThinPlateSpline3DTransformType::PointSetType::New();
      auto target = itk::ThinPlateSpline3DTransformType::PointSetType::New();
      // The index bits give the corners (0,0,0), (10,0,0), (0,10,0), (10,10,0) and, for i = 4,
      // (0,0,10). The last one lifts the set out of a plane, which the affine part of a 3D spline
      // needs.
      for (unsigned int i = 0; i < 5; ++i)
      {
        itk::ThinPlateSpline3DTransformType::InputPointType p;
        p[0] = 10.0 * (i % 2);
        p[1] = 10.0 * ((i / 2) % 2);
        p[2] = 10.0 * (i / 4);
        source->SetPoint(i, p);
        // The source set already holds its own copy of p, so moving p by 1 along x affects only
        // the target.
        p[0] += 1.0;
        target->SetPoint(i, p);
      }
      t->SetSourceLandmarks(source);
      t->SetTargetLandmarks(target);
      // The spline weights are solved from both landmark sets, so this must follow the two setters
      // and precede any use of TransformPoint.
      t->ComputeWMatrix();
      written = t;
    }
    else
    {
      // A row without a branch of its own ends up here and then fails the class name comparison
      // below.
      written = SomeBSpline();
    }
    const std::string name = Path("kind.h5");
    WriteTransformFile<double>(name, { written.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(name);
    QVERIFY2(read.IsNotNull(), capture.Errors().c_str());
    QCOMPARE(QString(read->GetNameOfClass()), kind);
    QVERIFY(read.GetPointer() != written.GetPointer());
    itk::GenericTransformType::InputPointType point;
    // The point lies within the B-spline's domain of -5 to 35 on each axis. Outside it a B-spline
    // leaves points unmoved, and the comparison would prove nothing.
    point[0] = 3.0;
    point[1] = -4.0;
    point[2] = 7.5;
    const auto expected = written->TransformPoint(point);
    const auto actual = read->TransformPoint(point);
    QVERIFY(expected.EuclideanDistanceTo(actual) < 1e-9);
  }

  void readsCompositeAndListsAsComposite()
  {
    auto rigid = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::OutputVectorType shift;
    shift.Fill(2.0);
    rigid->SetTranslation(shift);
    auto bspline = SomeBSpline();
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(rigid);
    composite->AddTransform(bspline);
    const std::string h5 = Path("composite.h5");
    WriteTransformFile<double>(h5, { composite.GetPointer() });
    {
      CaptureStreams capture;
      itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(h5);
      QVERIFY(read.IsNotNull());
      QCOMPARE(std::string(read->GetNameOfClass()), std::string("CompositeTransform"));
      auto* readComposite = dynamic_cast<itk::CompositeTransformType*>(read.GetPointer());
      QCOMPARE(int(readComposite->GetNumberOfTransforms()), 2);
      // AddTransform appends, so index 0 is the transform added first. The file has to keep that
      // order, because the composite applies the last one added first.
      QCOMPARE(std::string(readComposite->GetNthTransform(0)->GetNameOfClass()), std::string("VersorRigid3DTransform"));
      QCOMPARE(std::string(readComposite->GetNthTransform(1)->GetNameOfClass()), std::string("BSplineTransform"));
    }
    // A text file holding two transforms gives a composite, first one first.
    const std::string txt = Path("two.txt");
    auto affine = SomeAffine();
    WriteTransformFile<double>(txt, { affine.GetPointer(), rigid.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(txt);
    QVERIFY(
      capture.Output().find("Adding all transforms in the list to a composite transform file...") != std::string::npos);
    auto* readComposite = dynamic_cast<itk::CompositeTransformType*>(read.GetPointer());
    QVERIFY(readComposite != nullptr);
    QCOMPARE(int(readComposite->GetNumberOfTransforms()), 2);
    QCOMPARE(std::string(readComposite->GetNthTransform(0)->GetNameOfClass()), std::string("AffineTransform"));
  }

  // A transform that reads well but is of an unsupported class gives null and a message, not an
  // exception, so callers must test the result. An empty file name gives null too.
  void unsupportedKindReadsAsNull()
  {
    auto euler = itk::Euler3DTransform<double>::New();
    const std::string name = Path("euler.txt");
    WriteTransformFile<double>(name, { euler.GetPointer() });
    CaptureStreams capture;
    QVERIFY(itk::ReadTransformFromDisk(name).IsNull());
    // Position 0 requires the message to be the first thing written to standard error.
    QVERIFY(capture.Errors().find("ERROR:  Invalid type (Euler3DTransform) ") == 0);
    QVERIFY(itk::ReadTransformFromDisk(std::string()).IsNull());
  }

  void unreadableTransformFileRaises()
  {
    const std::string name = Path("garbage.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. The file holds the header line but no transform.
    std::ofstream(name) << "#Insight Transform File V1.0\n";
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(itk::ReadTransformFromDisk(name), itk::ExceptionObject);
    QVERIFY(capture.Errors().find("[FAILED]\nError while reading the the file " + name) == 0);
  }

  // Writing an affine transform yields a second file beside it: the name loses its extension and
  // gains _Inverse.h5, so out.mat is joined by out_Inverse.h5.
  void writesAffineWithItsInverse()
  {
    const std::string name = Path("out.mat");
    auto affine = SomeAffine();
    itk::WriteTransformToDisk<double>(affine.GetPointer(), name);
    QVERIFY(itksys::SystemTools::FileExists(name));
    const std::string inverseName = Path("out_Inverse.h5");
    QCOMPARE(itk::InverseTransformFileName(name), inverseName);
    const auto list = ReadTransformFile(inverseName);
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(std::string(list.front()->GetNameOfClass()), std::string("AffineTransform"));
    auto* inverse = dynamic_cast<itk::AffineTransformType*>(list.front().GetPointer());
    // The product of the matrices shows only that the linear parts cancel; mapping a point there
    // and back below also covers translation and centre.
    const auto product = inverse->GetMatrix() * affine->GetMatrix();
    for (unsigned int r = 0; r < 3; ++r)
    {
      for (unsigned int c = 0; c < 3; ++c)
      {
        QVERIFY(std::abs(product(r, c) - (r == c ? 1.0 : 0.0)) < 1e-12);
      }
    }
    itk::GenericTransformType::InputPointType point;
    point[0] = 4;
    point[1] = 5;
    point[2] = 6;
    QVERIFY(inverse->TransformPoint(affine->TransformPoint(point)).EuclideanDistanceTo(point) < 1e-9);
    QCOMPARE(itk::InverseTransformFileName("result.h5"), std::string("result_Inverse.h5"));
  }

  // A B-spline has no closed-form inverse, so only the named file may appear.
  void writesBSplineWithoutInverse()
  {
    const std::string name = Path("bspline.h5");
    auto bspline = SomeBSpline();
    itk::WriteTransformToDisk<double>(bspline.GetPointer(), name);
    QVERIFY(itksys::SystemTools::FileExists(name));
    QVERIFY(!itksys::SystemTools::FileExists(Path("bspline_Inverse.h5")));
  }

  void writesDisplacementFieldInSinglePrecision()
  {
    using FieldType = itk::DisplacementFieldTransform<double, 3>::DisplacementFieldType;
    FieldType::Pointer field =
      MakeImage<FieldType>(Size3<FieldType>(4, 4, 4), [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v;
        v[0] = 0.1 * i[0];
        v[1] = -0.2;
        v[2] = 1.0 / 3.0;
        return v;
      });
    auto transform = itk::DisplacementFieldTransform<double, 3>::New();
    transform->SetDisplacementField(field);
    const std::string name = Path("field.nrrd");
    // The first template argument is the precision of the transform in memory, the second that of
    // the file.
    itk::WriteTransformToDisk<double, float>(transform.GetPointer(), name);
    using ReaderType = itk::ImageFileReader<itk::Image<itk::Vector<float, 3>, 3>>;
    ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(name);
    // Reading the header is enough. The type must be asked of the image IO, because the reader
    // converts pixels to its own float type whatever the file holds.
    reader->UpdateOutputInformation();
    QCOMPARE(reader->GetImageIO()->GetComponentType(), itk::IOComponentEnum::FLOAT);
    QCOMPARE(int(reader->GetImageIO()->GetNumberOfComponents()), 3);
    QVERIFY(!itksys::SystemTools::FileExists(Path("field_Inverse.h5")));
  }

  // The result holds a rotation of 0.2 about z, a scale of 1.3, a centre and a translation. The
  // rigid file must drop the scale and keep the other three, and both files get an inverse.
  void writesRegistrationResultWithRigidPart()
  {
    auto scaleVersor = itk::ScaleVersor3DTransformType::New();
    itk::ScaleVersor3DTransformType::VersorType versor;
    itk::ScaleVersor3DTransformType::VersorType::VectorType axis;
    axis[0] = 0.0;
    axis[1] = 0.0;
    axis[2] = 1.0;
    versor.Set(axis, 0.2);
    scaleVersor->SetRotation(versor);
    itk::ScaleVersor3DTransformType::ScaleVectorType scale;
    scale.Fill(1.3);
    scaleVersor->SetScale(scale);
    itk::ScaleVersor3DTransformType::InputPointType center;
    center[0] = 1;
    center[1] = 2;
    center[2] = 3;
    scaleVersor->SetCenter(center);
    itk::ScaleVersor3DTransformType::OutputVectorType translation;
    translation[0] = 4;
    translation[1] = 5;
    translation[2] = 6;
    scaleVersor->SetTranslation(translation);
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(scaleVersor);

    const std::string output = Path("a.h5");
    const std::string stripped = Path("r.h5");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(composite.GetPointer(), output, stripped)), 0);
    for (const char* name : { "a.h5", "a_Inverse.h5", "r.h5", "r_Inverse.h5" })
    {
      QVERIFY2(itksys::SystemTools::FileExists(Path(name)), name);
    }
    const auto list = ReadTransformFile(stripped);
    QCOMPARE(std::string(list.front()->GetNameOfClass()), std::string("VersorRigid3DTransform"));
    auto* rigid = dynamic_cast<itk::VersorRigid3DTransformType*>(list.front().GetPointer());
    QVERIFY(rigid->GetCenter().EuclideanDistanceTo(center) < 1e-12);
    QVERIFY((rigid->GetTranslation() - translation).GetNorm() < 1e-12);
    QVERIFY(std::abs(rigid->GetVersor().GetAngle() - 0.2) < 1e-12);
  }

  // A composite of several transforms goes to an HDF file: run1.mat becomes run1Composite.h5 in
  // the same folder. The call still returns -1 for the rigid part, so -1 doesn't mean that nothing
  // was written.
  void writesCompositeOfSeveralBesideTheGivenName()
  {
    const QString sub = QString::fromStdString(Path("dir"));
    QVERIFY(QDir().mkpath(sub));
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(SomeAffine());
    composite->AddTransform(SomeBSpline());
    const std::string output = Path("dir/run1.mat");
    CaptureStreams capture;
    // The rigid part of such a composite cannot be written: reported, -1.
    QCOMPARE((itk::WriteBothTransformsToDisk<double, float>(composite.GetPointer(), output, Path("r2.h5"))), -1);
    QVERIFY(capture.Errors().find("Warning: Composite transforms should always be HDF files\n") != std::string::npos);
    QVERIFY(capture.Errors().find("Changing filename from " + output + " to " + Path("dir/run1Composite.h5")) !=
            std::string::npos);
    QVERIFY(itksys::SystemTools::FileExists(Path("dir/run1Composite.h5")));
    QVERIFY(!itksys::SystemTools::FileExists(output));
    QVERIFY(!itksys::SystemTools::FileExists(Path("r2.h5")));
    // A renaming that lost the folder would have put the file in the working directory.
    QVERIFY(!itksys::SystemTools::FileExists("run1Composite.h5"));
    // No output name: nothing is written for the composite.
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(composite.GetPointer(), "", "")), 0);
    // The same renaming applied to an empty name would give this one.
    QVERIFY(!itksys::SystemTools::FileExists("Composite.h5"));
  }

  // Separates the outcomes: a similarity is refused before anything is written, a B-spline is
  // written but its rigid part fails, and a null composite is an error only if an output name is
  // given. A transform that is not a composite raises an exception.
  void unsupportedOrMissingRegistrationResults()
  {
    CaptureStreams capture;
    auto similarity = itk::CompositeTransformType::New();
    similarity->AddTransform(itk::Similarity3DTransformType::New());
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(similarity.GetPointer(), Path("s.h5"), "")), -1);
    QVERIFY(!itksys::SystemTools::FileExists(Path("s.h5")));
    QVERIFY(capture.Output().find("Unsupported transform file -- Similarity3DTransform") != std::string::npos);

    auto bspline = itk::CompositeTransformType::New();
    bspline->AddTransform(SomeBSpline());
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(bspline.GetPointer(), Path("b.h5"), Path("br.h5"))), -1);
    QVERIFY(itksys::SystemTools::FileExists(Path("b.h5")));
    QVERIFY(!itksys::SystemTools::FileExists(Path("br.h5")));
    QVERIFY(capture.Output().find("ERROR:  The rigid component of a BSpline transform is not supported.") !=
            std::string::npos);

    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(nullptr, "", "")), 0);
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(nullptr, Path("n.h5"), "")), -1);
    QVERIFY_EXCEPTION_THROWN(
      (itk::WriteBothTransformsToDisk<double, double>(SomeAffine().GetPointer(), Path("x.h5"), "")),
      itk::ExceptionObject);
  }

  // Orthogonalizing must turn the pure stretch of 2, 3 and 4 into the identity and leave a matrix
  // that is already a rotation unchanged.
  void orthogonalizeAndRigidParts()
  {
    itk::Matrix<double, 3, 3> diagonal;
    diagonal.Fill(0.0);
    diagonal(0, 0) = 2;
    diagonal(1, 1) = 3;
    diagonal(2, 2) = 4;
    const itk::Matrix<double, 3, 3> identity = AssignRigid::orthogonalize(diagonal);
    auto rigid = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::VersorType versor;
    itk::VersorRigid3DTransformType::VersorType::VectorType axis;
    axis[0] = 1;
    axis[1] = 2;
    axis[2] = 3;
    versor.Set(axis, 0.7);
    rigid->SetRotation(versor);
    const itk::Matrix<double, 3, 3> rotation = AssignRigid::orthogonalize(rigid->GetMatrix());
    for (unsigned int r = 0; r < 3; ++r)
    {
      for (unsigned int c = 0; c < 3; ++c)
      {
        QVERIFY(std::abs(identity(r, c) - (r == c ? 1.0 : 0.0)) < 1e-12);
        QVERIFY(std::abs(rotation(r, c) - rigid->GetMatrix()(r, c)) < 1e-12);
      }
    }
    auto identityRigid = itk::ComputeRigidTransformFromGeneric(nullptr);
    QVERIFY(identityRigid.IsNotNull());
    // A null input gives an identity transform, compared exactly with a new one through the
    // tolerance of 0.
    QVERIFY(SameParameters(identityRigid->GetParameters(), itk::VersorRigid3DTransformType::New()->GetParameters(), 0));

    // An affine transform's rigid part: its rotation, centre and translation.
    auto affine = itk::AffineTransformType::New();
    // The rotation times the stretch: the extracted versor has to show the angle 0.7 again,
    // without the factors 2, 3 and 4.
    affine->SetMatrix(rigid->GetMatrix() * diagonal);
    itk::AffineTransformType::OutputVectorType translation;
    translation[0] = 7;
    translation[1] = 8;
    translation[2] = 9;
    affine->SetTranslation(translation);
    auto extracted = itk::ComputeRigidTransformFromGeneric(affine.GetPointer());
    QVERIFY(std::abs(extracted->GetVersor().GetAngle() - 0.7) < 1e-9);
    QVERIFY((extracted->GetTranslation() - translation).GetNorm() < 1e-12);

    // A reflection has no versor: null after the report.
    itk::Matrix<double, 3, 3> reflection;
    reflection.SetIdentity();
    reflection(0, 0) = -1;
    affine->SetMatrix(reflection);
    // Capture starts only here so that the report of the failed conversion is the first text in
    // it, as the check for position 0 requires.
    CaptureStreams capture;
    QVERIFY(itk::ComputeRigidTransformFromGeneric(affine.GetPointer()).IsNull());
    QVERIFY(capture.Output().find("[FAILED]") == 0);
    QVERIFY(itk::ComputeRigidTransformFromGeneric(itk::Similarity3DTransformType::New().GetPointer()).IsNull());

    // The ladder: a scale-versor from a rigid transform keeps its motion.
    auto scaleVersor = itk::ScaleVersor3DTransformType::New();
    AssignRigid::AssignConvertedTransform(scaleVersor, itk::VersorRigid3DTransformType::ConstPointer(rigid));
    auto skew = itk::ScaleSkewVersor3DTransformType::New();
    // The second step starts from the result of the first, so comparing the last transform with
    // the rigid one covers both conversions at once.
    AssignRigid::AssignConvertedTransform(skew, itk::ScaleVersor3DTransformType::ConstPointer(scaleVersor));
    itk::GenericTransformType::InputPointType point;
    point[0] = 1;
    point[1] = -2;
    point[2] = 5;
    QVERIFY(skew->TransformPoint(point).EuclideanDistanceTo(rigid->TransformPoint(point)) < 1e-9);
    // A null destination is not created on demand: the assignment reports it on standard output
    // and raises an exception.
    itk::ScaleSkewVersor3DTransformType::Pointer missing;
    QVERIFY_EXCEPTION_THROWN(
      AssignRigid::AssignConvertedTransform(missing, itk::ScaleVersor3DTransformType::ConstPointer(scaleVersor)),
      itk::ExceptionObject);
    QVERIFY(
      capture.Output().find(
        "Error missing Pointer data, assigning ScaleSkewVersor3DTransformPointer := ScaleVersor3DTransformPointer.") !=
      std::string::npos);
  }
};

// Returns a parentless object that the caller owns; deleting it also removes the temporary folder
// and the files in it.
QObject* NewGANTROTransformFilesTest()
{
  return new GANTROTransformFilesTest;
}

#include "GANTROTransformFilesTest.moc"
