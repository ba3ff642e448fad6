#ifndef SegmentationWidgetsTestData_h
#define SegmentationWidgetsTestData_h

// A segmentation made from a real image: a T1 brain image read from the
// toolkit's example data, thresholded into three regions (an atlas-like
// label volume), one binary labelmap segment per region.

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace SegmentationWidgetsTestData
{
struct Region
{
  const char* ID;
  const char* Name;
  int Low;
  int High;
  double Color[3];
};
const Region Regions[] = {
  { "dark", "Dark matter", 1, 60, { 0.2, 0.2, 0.8 } },
  { "grey", "Grey matter", 61, 120, { 0.5, 0.8, 0.2 } },
  { "bright", "Bright tissue", 121, 255, { 0.9, 0.3, 0.1 } },
};
const int RegionCount = 3;

inline QString DataFile(const char* name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

/// Voxels of \a image equal to \a value.
inline vtkIdType CountValue(vtkImageData* image, double value)
{
  vtkDataArray* scalars = image && image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  vtkIdType count = 0;
  for (vtkIdType v = 0; scalars && v < scalars->GetNumberOfTuples(); ++v)
  {
    count += scalars->GetComponent(v, 0) == value ? 1 : 0;
  }
  return count;
}

/// Reads the T1 image into a new volume node of \a scene; null on failure.
inline vtkKSDLScalarVolumeNode* ReadVolume(vtkKSDLScene* scene)
{
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(DataFile("KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
  if (!reader->ReadData(volume) || !volume->GetImageData() || volume->GetImageData()->GetNumberOfPoints() < 1000)
  {
    return nullptr;
  }
  return volume;
}

/// A segmentation node (with its display node) holding the three regions of
/// \a volume; \a voxels receives each region's voxel count. Null on failure.
inline vtkKSDLSegmentationNode* MakeSegmentation(vtkKSDLScene* scene, vtkKSDLScalarVolumeNode* volume,
  vtkIdType voxels[RegionCount])
{
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Regions"));
  node->CreateDefaultDisplayNodes();
  vtkSegmentation* segmentation = node->GetSegmentation();
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
  vtkDataArray* values = volume->GetImageData()->GetPointData()->GetScalars();
  for (int r = 0; r < RegionCount; ++r)
  {
    auto labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    if (!vtkTarnelSegmentationsModuleLogic::GetVolumeGeometry(volume, labelmap))
    {
      return nullptr;
    }
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    unsigned char* out = static_cast<unsigned char*>(labelmap->GetScalarPointer());
    voxels[r] = 0;
    for (vtkIdType v = 0; v < values->GetNumberOfTuples(); ++v)
    {
      const double value = values->GetComponent(v, 0);
      const bool inside = value >= Regions[r].Low && value <= Regions[r].High;
      out[v] = inside ? 1 : 0;
      voxels[r] += inside ? 1 : 0;
    }
    vtkNew<vtkSegment> segment;
    segment->SetName(Regions[r].Name);
    segment->SetColor(Regions[r].Color[0], Regions[r].Color[1], Regions[r].Color[2]);
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), labelmap);
    if (!segmentation->AddSegment(segment, Regions[r].ID))
    {
      return nullptr;
    }
  }
  return node;
}
/// Runs \a answer on the next modal widget once it is shown.
void AnswerNextModal(std::function<void(QWidget*)> answer)
{
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answer, poll]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
    {
      answer(modal);
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

/// Clicks the button with \a text of the next modal message box, keeping
/// its title and text.
void ClickInNextMessageBox(const QString& text, QString* boxTitle = nullptr, QString* boxText = nullptr)
{
  AnswerNextModal([=](QWidget* modal) {
    QMessageBox* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
    {
      modal->close();
      return;
    }
    if (boxTitle)
    {
      *boxTitle = box->windowTitle();
    }
    if (boxText)
    {
      *boxText = box->text();
    }
    for (QAbstractButton* button : box->buttons())
    {
      if (button->text().remove('&') == text)
      {
        button->click();
        return;
      }
    }
    box->reject();
  });
}
} // namespace SegmentationWidgetsTestData

#endif
