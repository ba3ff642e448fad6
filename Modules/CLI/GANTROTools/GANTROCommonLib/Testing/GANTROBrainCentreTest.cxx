// The centre of brain.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "itkFindCenterOfBrainFilter.h"
#include "itkIO.h"

#include <QtTest>

using namespace GANTROTest;

class GANTROBrainCentreTest : public QObject
{
  Q_OBJECT

private slots:
  // --- centre of brain ---------------------------------------------------

  void centreOfBrainOfARealHead()
  {
    FloatImage::Pointer head = itkUtil::ReadImage<FloatImage>(HeadVolume());
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(head);
    CaptureStreams capture;
    centre->Update();
    const CentreType::PointType brain = centre->GetCenterOfBrain();
    const itk::Vector<double, 3> maskCentroid = Centroid(centre->GetImageMask());
    double distance = 0;
    for (unsigned int i = 0; i < 3; ++i)
    {
      distance += (brain[i] - maskCentroid[i]) * (brain[i] - maskCentroid[i]);
    }
    distance = std::sqrt(distance);
    QVERIFY2(distance < 4.0, std::to_string(distance).c_str());
    QVERIFY(capture.Output().find("maxSIDirection = ") != std::string::npos);
    QVERIFY(centre->GetHeadSizeEstimate() > 1000.0);
    // A second run gives the same answer.
    centre->Modified();
    centre->Update();
    QVERIFY(centre->GetCenterOfBrain().EuclideanDistanceTo(brain) < 1e-9);
  }

  void centreOfBrainCutsTheNeck()
  {
    FloatImage::Pointer phantom = HeadPhantom<FloatImage>();
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(phantom);
    centre->SetGenerateDebugImages(true);
    CaptureStreams capture;
    centre->Update();
    QVERIFY(capture.Output().find("---CenterOfMass:[") != std::string::npos);
    // The neck below the head is cut off: the clipped mask ends above the
    // bottom of the grid while the mask reaches it.
    UCharImage::IndexType bottom;
    bottom[0] = 47;
    bottom[1] = 47;
    bottom[2] = 2;
    QCOMPARE(int(centre->GetImageMask()->GetPixel(bottom)), 1);
    QCOMPARE(int(centre->GetClippedImageMask()->GetPixel(bottom)), 0);
    QCOMPARE(double(centre->GetTrimmedImage()->GetPixel(bottom)), 0.0);
    UCharImage::IndexType top;
    top[0] = 47;
    top[1] = 47;
    top[2] = 100;
    QCOMPARE(int(centre->GetClippedImageMask()->GetPixel(top)), 1);
    // The centre is that of the head above the cut, above the centroid of
    // the whole mask (which the neck pulls down).
    const CentreType::PointType brain = centre->GetCenterOfBrain();
    QVERIFY2(std::abs(brain[0] - 95.0) < 2.0 && std::abs(brain[1] - 95.0) < 2.0, "centred in the plane");
    QVERIFY2(brain[2] > 155.0 && brain[2] < 172.0, std::to_string(brain[2]).c_str());
    QVERIFY(brain[2] > Centroid(centre->GetImageMask())[2] + 10.0);

    // Another input on the same filter gives that input's answer.
    FloatImage::Pointer shifted = HeadPhantom<FloatImage>();
    FloatImage::PointType origin;
    origin.Fill(0.0);
    origin[2] = 20.0;
    shifted->SetOrigin(origin);
    centre->SetInput(shifted);
    centre->Update();
    QVERIFY(std::abs(centre->GetCenterOfBrain()[2] - (brain[2] + 20.0)) < 1e-6);
  }

  void smallMaskIsNotCut()
  {
    // A ball of about 110 cubic centimetres never reaches the head size
    // limit: nothing is cut and the centre is the centroid of the image
    // inside the mask.
    FloatImage::SpacingType spacing;
    spacing.Fill(2.0);
    FloatImage::Pointer ball = MakeImage<FloatImage>(
      Size3<FloatImage>(40, 40, 40),
      [](const FloatImage::IndexType&, const FloatImage::PointType& p) {
        const double r = std::sqrt((p[0] - 40) * (p[0] - 40) + (p[1] - 41) * (p[1] - 41) + (p[2] - 39) * (p[2] - 39));
        return r < 30.0 ? float(50.0 + p[2]) : 0.0f;
      },
      &spacing);
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(ball);
    CaptureStreams capture;
    centre->Update();
    QVERIFY(centre->GetHeadSizeEstimate() < 1000.0);
    QCOMPARE(CountNonZero(centre->GetClippedImageMask()), CountNonZero(centre->GetImageMask()));
    const itk::Vector<double, 3> weighted = Centroid(centre->GetTrimmedImage());
    QVERIFY(std::abs(centre->GetCenterOfBrain()[2] - weighted[2]) < 1e-6);
  }
};

QObject* NewGANTROBrainCentreTest()
{
  return new GANTROBrainCentreTest;
}

#include "GANTROBrainCentreTest.moc"
