/*
 * Measures the mesh of a model node and fills a form with the results. Node events, a change of
 * node and showing the widget lead to updateWidgetFromKSDL(), which does the work in one pass. The
 * mesh goes through a filter that yields its surface, then through vtkMassProperties for area and
 * volume, while the counts are read from the mesh itself. The filters are created once in init()
 * and reused for later meshes.
 */
#include "qKSDLModelInfoWidget.h"
#include "ui_qKSDLModelInfoWidget.h"

#include <vtkKSDLModelNode.h>
#include <vtkKSDLStorageNode.h>

#include <vtkAbstractArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFieldData.h>
#include <vtkGeometryFilter.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLModelInfoWidgetPrivate : public Ui_qKSDLModelInfoWidget
{
  Q_DECLARE_PUBLIC(qKSDLModelInfoWidget);

protected:
  qKSDLModelInfoWidget* const q_ptr;

public:
  explicit qKSDLModelInfoWidgetPrivate(qKSDLModelInfoWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  void setCounts(vtkPointSet* mesh);

  // Weak, so a deleted node reads as null and is handled like no node.
  vtkWeakPointer<vtkKSDLModelNode> KSDLModelNode;
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkGeometryFilter> GeometryFilter;
  vtkSmartPointer<vtkMassProperties> MassProperties;
};

//-----------------------------------------------------------------------------
void qKSDLModelInfoWidgetPrivate::init()
{
  Q_Q(qKSDLModelInfoWidget);
  this->setupUi(q);
  this->ExpandButton->setOrientation(Qt::Vertical);
  this->ExpandButton->setChecked(false);
  // The details start folded away, matching the unchecked expand button.
  this->widget->setVisible(false);

  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  // Area and volume come from the polygons alone: vertices and lines are
  // not passed on.
  this->TriangleFilter->SetPassLines(0);
  this->TriangleFilter->SetPassVerts(0);
  this->GeometryFilter = vtkSmartPointer<vtkGeometryFilter>::New();
  this->MassProperties = vtkSmartPointer<vtkMassProperties>::New();
  // Stays disabled until a refresh finds a node.
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLModelInfoWidget::qKSDLModelInfoWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLModelInfoWidgetPrivate(*this))
{
  Q_D(qKSDLModelInfoWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLModelInfoWidget::~qKSDLModelInfoWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLModelNode* qKSDLModelInfoWidget::ksdlModelNode() const
{
  Q_D(const qKSDLModelInfoWidget);
  return d->KSDLModelNode;
}

//-----------------------------------------------------------------------------
void qKSDLModelInfoWidget::setKSDLModelNode(vtkKSDLNode* node)
{
  // A node of another kind becomes null here, which clears the node shown.
  this->setKSDLModelNode(vtkKSDLModelNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLModelInfoWidget::setKSDLModelNode(vtkKSDLModelNode* modelNode)
{
  Q_D(qKSDLModelInfoWidget);
  // Runs before the assignment so that the old node can still be disconnected. The same node may
  // be set again, which simply refreshes the form.
  this->qvtkReconnect(d->KSDLModelNode, modelNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLModelNode = modelNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLModelInfoWidget::showEvent(QShowEvent* event)
{
  this->Superclass::showEvent(event);
  // Catches up on changes that updateWidgetFromKSDL() passed over while the widget was hidden. Qt
  // marks a widget visible before it sends the show event, so the visibility test there passes.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLModelInfoWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLModelInfoWidget);
  // Skips the filters for a hidden widget. The enabled state and file name are not updated either
  // until showEvent() calls again.
  if (!this->isVisible())
  {
    return;
  }
  vtkPointSet* mesh = d->KSDLModelNode ? d->KSDLModelNode->GetMesh() : nullptr;
  if (mesh)
  {
    vtkPolyData* polyData = vtkPolyData::SafeDownCast(mesh);
    // Both filters derive from vtkPolyDataAlgorithm, so the steps below need not know which one
    // was picked.
    vtkPolyDataAlgorithm* surface = nullptr;
    if (polyData)
    {
      d->TriangleFilter->SetInputData(mesh);
      surface = d->TriangleFilter;
    }
    else
    {
      d->GeometryFilter->SetInputData(mesh);
      surface = d->GeometryFilter;
    }
    // Connected again at each refresh, as the previous mesh may have gone through the other
    // filter.
    d->MassProperties->SetInputConnection(surface->GetOutputPort());
    // The filter has to run before its output can be tested for cells.
    surface->Update();
    double area = 0.;
    double volume = 0.;
    // An empty surface, such as a mesh of lines alone, gives vtkMassProperties nothing to measure;
    // area and volume then stay 0.
    if (surface->GetOutput()->GetNumberOfCells() >= 1)
    {
      d->MassProperties->Update();
      area = d->MassProperties->GetSurfaceArea();
      volume = d->MassProperties->GetVolume();
    }
    d->SurfaceAreaDoubleSpinBox->setValue(area);
    d->VolumeAreaDoubleSpinBox->setValue(volume);
    // Counts describe the mesh as stored, not the surface made from it: a lone quad counts as one
    // cell although the triangle filter splits it into two.
    d->NumberOfPointsSpinBox->setValue(static_cast<int>(mesh->GetNumberOfPoints()));
    d->NumberOfCellsSpinBox->setValue(static_cast<int>(mesh->GetNumberOfCells()));
    // A missing cell array counts as 0. The wide integer holds 64-bit VTK ids.
    auto count = [](vtkCellArray* cells) {
      return QString::number(cells ? static_cast<long long>(cells->GetNumberOfCells()) : 0LL);
    };
    if (polyData)
    {
      d->MeshTypeLineEdit->setText(QStringLiteral("Surface Mesh (vtkPolyData)"));
      d->NumberOfVertsValueLabel->setText(count(polyData->GetVerts()));
      d->NumberOfLinesValueLabel->setText(count(polyData->GetLines()));
      d->NumberOfPolysValueLabel->setText(count(polyData->GetPolys()));
      d->NumberOfStripsValueLabel->setText(count(polyData->GetStrips()));
    }
    else
    {
      // The counts by cell kind belong to vtkPolyData, so they are shown as 0 for other meshes.
      d->MeshTypeLineEdit->setText(QStringLiteral("Volumetric Mesh (vtkUnstructuredGrid)"));
      d->NumberOfVertsValueLabel->setText(QStringLiteral("0"));
      d->NumberOfLinesValueLabel->setText(QStringLiteral("0"));
      d->NumberOfPolysValueLabel->setText(QStringLiteral("0"));
      d->NumberOfStripsValueLabel->setText(QStringLiteral("0"));
    }
    // The size of a cell is its number of points: a mesh of triangles and one quad gives 4.
    d->MaxCellSizeValueLabel->setText(QString::number(mesh->GetMaxCellSize()));
    // Adds up components, not arrays: a scalar array and a 3-component vector array give 4. Null
    // data gives 0.
    auto components = [](vtkFieldData* data) {
      int total = 0;
      for (int i = 0; data && i < data->GetNumberOfArrays(); ++i)
      {
        if (vtkAbstractArray* array = data->GetAbstractArray(i))
        {
          total += array->GetNumberOfComponents();
        }
      }
      return total;
    };
    d->NumberOfPointsScalarsSpinBox->setValue(components(mesh->GetPointData()));
    d->NumberOfCellsScalarsSpinBox->setValue(components(mesh->GetCellData()));
  }
  else
  {
    d->SurfaceAreaDoubleSpinBox->setValue(0.);
    d->VolumeAreaDoubleSpinBox->setValue(0.);
    d->NumberOfPointsSpinBox->setValue(0);
    d->NumberOfCellsSpinBox->setValue(0);
    d->NumberOfVertsValueLabel->setText(QStringLiteral("0"));
    d->NumberOfLinesValueLabel->setText(QStringLiteral("0"));
    d->NumberOfPolysValueLabel->setText(QStringLiteral("0"));
    d->NumberOfStripsValueLabel->setText(QStringLiteral("0"));
    d->MaxCellSizeValueLabel->setText(QStringLiteral("0"));
    d->NumberOfPointsScalarsSpinBox->setValue(0);
    d->NumberOfCellsScalarsSpinBox->setValue(0);
  }
  vtkKSDLStorageNode* storageNode = d->KSDLModelNode ? d->KSDLModelNode->GetStorageNode() : nullptr;
  // A model without a storage node, or with one that has no file name, shows an empty field.
  d->FileNameLineEdit->setText(
    storageNode && storageNode->GetFileName() ? QString::fromUtf8(storageNode->GetFileName()) : QString());
  // Depends on the node alone, so a model without a mesh is enabled and shows zeros.
  this->setEnabled(d->KSDLModelNode != nullptr);
}
