#ifndef qTarnelSegmentEditorScissorsEffect_p_h
#define qTarnelSegmentEditorScissorsEffect_p_h

//  This file is not part of the library's interface: it may change from one
//  version to the next.

#include "qTarnelSegmentEditorScissorsEffect.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <qKSDLWidget.h>

#include <vtkActor2D.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVector.h>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QRadioButton;
class qKSDLSpinBox;
class vtkMatrix4x4;
class vtkOrientedImageData;
class vtkPoints;

/// The outline being drawn in one view, as 2D overlay actors.
class ScissorsPipeline : public QObject
{
  Q_OBJECT
public:
  ScissorsPipeline();

  bool Dragging{ false };
  vtkNew<vtkActor2D> OutlineActor;
  vtkNew<vtkPolyDataMapper2D> OutlineMapper;
  vtkNew<vtkPolyData> OutlinePolyData;
  vtkNew<vtkActor2D> ClosingLineActor;
  vtkNew<vtkPolyDataMapper2D> ClosingLineMapper;
  vtkNew<vtkPolyData> ClosingLinePolyData;
  /// The view the actors were added to (null once it is destroyed).
  QPointer<qKSDLWidget> ViewWidget;
};

class qTarnelSegmentEditorScissorsEffectPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelSegmentEditorScissorsEffect);

protected:
  qTarnelSegmentEditorScissorsEffect* const q_ptr;

public:
  enum
  {
    OperationEraseInside,
    OperationEraseOutside,
    OperationFillInside,
    OperationFillOutside,
    Operation_Last
  };
  enum
  {
    ShapeFreeForm,
    ShapeCircle,
    ShapeRectangle,
    Shape_Last
  };
  enum
  {
    SliceCutModeUnlimited,
    SliceCutModePositive,
    SliceCutModeNegative,
    SliceCutModeSymmetric,
    SliceCutMode_Last
  };

  explicit qTarnelSegmentEditorScissorsEffectPrivate(qTarnelSegmentEditorScissorsEffect& object);
  ~qTarnelSegmentEditorScissorsEffectPrivate() override;

  static int ConvertOperationFromString(const QString& name);
  static QString ConvertOperationToString(int index);
  static int ConvertShapeFromString(const QString& name);
  static QString ConvertShapeToString(int index);
  static int ConvertSliceCutModeFromString(const QString& name);
  static QString ConvertSliceCutModeToString(int index);

  ScissorsPipeline* scissorsPipelineForWidget(qKSDLWidget* viewWidget);
  void clearScissorsPipelines();
  void createGlyph(ScissorsPipeline* pipeline, const vtkVector2i& position);
  void updateGlyphWithNewPosition(ScissorsPipeline* pipeline, const vtkVector2i& position, bool finalize);
  int shape();
  int shapeDrawCentered();
  bool operationInside();
  bool operationErase();
  void paintApply(qKSDLWidget* viewWidget);
  bool updateBrushModel(qKSDLWidget* viewWidget);
  /// The outline of a slice view drawn through the modifier labelmap's
  /// extent along the slice normal (as far as the slice cut mode says): a
  /// near and a far point of each outline point into \a modelPoints, and, for
  /// an outside operation cutting one side only, the box of the other side
  /// in \a capBox.
  bool sliceViewBrushPoints(qKSDLWidget* viewWidget, vtkPoints* outline, vtkOrientedImageData* modifierLabelmap,
    vtkMatrix4x4* segmentationToWorld, vtkPoints* modelPoints, vtkSmartPointer<vtkPolyData>& capBox);
  /// The outline of a 3D view cast along the view rays through the modifier
  /// labelmap's extent: a near and a far point of each outline point.
  bool threeDViewBrushPoints(qKSDLWidget* viewWidget, vtkPoints* outline, vtkOrientedImageData* modifierLabelmap,
    vtkMatrix4x4* segmentationToWorld, vtkPoints* modelPoints);
  bool updateBrushStencil(qKSDLWidget* viewWidget);

public:
  QIcon EffectIcon;
  vtkVector2i ShapeStartPosition{ 0, 0 };
  int CirclePointCount{ 36 };
  vtkNew<vtkPolyDataNormals> BrushNormals;
  vtkNew<vtkTransformPolyDataFilter> BrushToIjkFilter;
  vtkNew<vtkTransform> BrushToIjkTransform;
  vtkNew<vtkPolyDataToImageStencil> BrushStencilSource;
  /// The model the normals are computed from (kept alive while it is their input).
  vtkSmartPointer<vtkPolyData> BrushModel;
  QMap<qKSDLWidget*, ScissorsPipeline*> PipelinesByView;

  QGridLayout* OptionsLayout{ nullptr };
  QRadioButton* EraseInsideRadioButton{ nullptr };
  QRadioButton* EraseOutsideRadioButton{ nullptr };
  QRadioButton* FillInsideRadioButton{ nullptr };
  QRadioButton* FillOutsideRadioButton{ nullptr };
  QButtonGroup* OperationButtonGroup{ nullptr };
  QRadioButton* FreeFormRadioButton{ nullptr };
  QRadioButton* CircleRadioButton{ nullptr };
  QRadioButton* RectangleRadioButton{ nullptr };
  QButtonGroup* ShapeButtonGroup{ nullptr };
  QCheckBox* CenteredCheckBox{ nullptr };
  QRadioButton* UnlimitedRadioButton{ nullptr };
  QRadioButton* PositiveRadioButton{ nullptr };
  QRadioButton* NegativeRadioButton{ nullptr };
  QRadioButton* SymmetricRadioButton{ nullptr };
  QButtonGroup* SliceCutModeButtonGroup{ nullptr };
  qKSDLSpinBox* SliceCutDepthSpinBox{ nullptr };
  QCheckBox* ApplyToAllVisibleSegmentsCheckBox{ nullptr };
};

#endif
