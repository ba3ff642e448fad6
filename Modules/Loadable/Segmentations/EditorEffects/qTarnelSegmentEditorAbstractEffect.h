/*
 * Gives segment editing tools a common base: a QObject with virtual hooks for the host to call and
 * helpers for the tool to use. The host supplies the logic, images and parameter node through the
 * setters, and the effect reads them back through the accessors. Edits leave as a modifier
 * labelmap through the modify methods, while the update slots link the parameter node and the
 * widgets. The static helpers convert between view, RAS and voxel positions without an effect
 * instance.
 */
#ifndef qTarnelSegmentEditorAbstractEffect_h
#define qTarnelSegmentEditorAbstractEffect_h

#include "qTarnelSegmentationsEditorEffectsExport.h"

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QVector3D>

#include <vtkWeakPointer.h>

class QFormLayout;
class QFrame;
class QLabel;
class QLayout;
class qKSDLSliceWidget;
class qKSDLWidget;
class qTarnelSegmentEditorAbstractEffectPrivate;
class vtkActor2D;
class vtkKSDLAbstractViewNode;
class vtkKSDLInteractionNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSegmentEditorNode;
class vtkKSDLSegmentationNode;
class vtkKSDLSliceNode;
class vtkKSDLTransformNode;
class vtkOrientedImageData;
class vtkProp3D;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkSegment;
class vtkTarnelSegmentEditorLogic;

/// \brief Base of every segment editor effect.
///
/// An effect keeps its parameters as attributes of the segment editor node
/// ("<effect name>.<parameter>" for its own, the bare name for common ones),
/// asks the segment editor logic to write modifier labelmaps into segments
/// and reaches its host (the segment editor widget) only through three
/// signals, connected by setCallbackSlots.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorAbstractEffect : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "applyImageMask, renderWindow, renderer, viewNode, scheduleRender, forceRender")
  Q_CLASSINFO("StaticMethods", "sliceSpacing, rasToXy, xyzToRas, xyToRas, xyzToIjk, xyToIjk")
  Q_PROPERTY(QString name READ name WRITE setName)
  Q_PROPERTY(QString title READ title WRITE setTitle)
  Q_PROPERTY(bool perSegment READ perSegment WRITE setPerSegment)
  Q_PROPERTY(bool requireSegments READ requireSegments WRITE setRequireSegments)
  Q_PROPERTY(bool showEffectCursorInSliceView READ showEffectCursorInSliceView WRITE setShowEffectCursorInSliceView)
  Q_PROPERTY(bool showEffectCursorInThreeDView READ showEffectCursorInThreeDView WRITE setShowEffectCursorInThreeDView)

public:
  typedef QObject Superclass;

  enum ModificationMode
  {
    ModificationModeSet = 0,
    ModificationModeAdd = 1,
    ModificationModeRemove = 2,
    ModificationModeRemoveAll = 3
  };
  Q_ENUM(ModificationMode)

  enum ConfirmationResult
  {
    // Zero is the one result that tests false, so a caller of confirmCurrentSegmentVisible, which
    // returns a plain int, can stop on false and treat 1 and 2 alike.
    NotConfirmed = 0,
    ConfirmedWithoutDialog = 1,
    ConfirmedWithDialog = 2
  };
  Q_ENUM(ConfirmationResult)

  explicit qTarnelSegmentEditorAbstractEffect(QObject* parent = nullptr);
  // Defined out of line, where the private class is complete, because QScopedPointer cannot delete
  // the type that is only forward-declared here.
  ~qTarnelSegmentEditorAbstractEffect() override;

  // ---- Virtual operations --------------------------------------------------
  virtual QIcon icon();
  Q_INVOKABLE virtual const QString helpText() const;
  // Pure virtual like setKSDLDefaults, updateGUIFromKSDL and updateKSDLFromGUI: a subclass can be
  // instantiated only when all four have bodies. Copying is disabled below, so a second effect has
  // to come from here.
  virtual qTarnelSegmentEditorAbstractEffect* clone() = 0;
  Q_INVOKABLE virtual void activate();
  Q_INVOKABLE virtual void deactivate();
  Q_INVOKABLE virtual bool active();

  /// Each writes the modifier into the segment through the editor logic;
  /// false, after the user has been told why, when the segment could not
  /// be changed.
  Q_INVOKABLE virtual bool modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
    ModificationMode modificationMode, const int modificationExtent[6], bool bypassMasking = false);
  // The third argument picks the overload: an int array goes to the one above, a bool or nothing
  // to this one. An extent holds inclusive VTK index pairs, so 0, 9, 0, 9, 0, 0 covers 10 x 10 x 1
  // = 100 voxels. The compiler does not check that an array has six items.
  Q_INVOKABLE virtual bool modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
    ModificationMode modificationMode, bool bypassMasking = false);
  Q_INVOKABLE virtual bool modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
    ModificationMode modificationMode, QList<int> extent, bool bypassMasking = false);
  Q_INVOKABLE virtual bool modifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode, const char* segmentID,
    vtkOrientedImageData* modifierLabelmap, ModificationMode modificationMode, bool bypassMasking = false);
  Q_INVOKABLE virtual bool modifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode, const char* segmentID,
    vtkOrientedImageData* modifierLabelmap, ModificationMode modificationMode, const int modificationExtent[6],
    bool bypassMasking = false);

  // Empty rather than pure, like the change hooks and cleanup below, so an effect overrides only
  // what concerns it.
  virtual void setupOptionsFrame() {}
  Q_INVOKABLE virtual QCursor createCursor(qKSDLWidget* viewWidget);
  virtual bool processInteractionEvents(vtkRenderWindowInteractor* callerInteractor, unsigned long eid,
    qKSDLWidget* viewWidget);
  virtual void processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid,
    qKSDLWidget* viewWidget);
  virtual void setKSDLDefaults() = 0;
  virtual void referenceGeometryChanged() {}
  virtual void sourceVolumeNodeChanged() {}
  // Neither this default body nor that of sourceVolumeNodeChanged calls the other, so overriding
  // one leaves the other empty.
  virtual void masterVolumeNodeChanged() {}
  virtual void layoutChanged() {}
  virtual void interactionNodeModified(vtkKSDLInteractionNode* interactionNode);
  Q_INVOKABLE virtual void cleanup() {}

public slots:
  virtual void updateGUIFromKSDL() = 0;
  virtual void updateKSDLFromGUI() = 0;

public:
  virtual QString name() const;
  // The name is the prefix of the effect's own parameters: under the name Paint, Size is kept as
  // Paint.Size. Set it before storing parameters, since a later change makes lookups use another
  // prefix.
  virtual void setName(QString name);
  virtual QString title() const;
  virtual void setTitle(QString title);
  virtual bool perSegment() const;
  virtual void setPerSegment(bool perSegment);
  virtual bool requireSegments() const;
  virtual void setRequireSegments(bool requireSegments);

  bool showEffectCursorInSliceView() const { return this->m_ShowEffectCursorInSliceView; }
  void setShowEffectCursorInSliceView(bool show) { this->m_ShowEffectCursorInSliceView = show; }
  bool showEffectCursorInThreeDView() const { return this->m_ShowEffectCursorInThreeDView; }
  void setShowEffectCursorInThreeDView(bool show) { this->m_ShowEffectCursorInThreeDView = show; }

  // ---- Wiring by the host ---------------------------------------------------
  void setCallbackSlots(QObject* receiver, const char* selectEffectSlot, const char* updateVolumeSlot,
    const char* saveStateForUndoSlot);
  // The private part keeps the logic, the images and the parameter node in weak pointers, which
  // add no reference and turn null on deletion. The host must keep these objects alive while the
  // effect uses them.
  void setSegmentEditorLogic(vtkTarnelSegmentEditorLogic* segmentEditorLogic);
  // All five arguments have the same type, so a swapped pair still compiles; keep to the order
  // given here.
  void setVolumes(vtkOrientedImageData* alignedSourceVolume, vtkOrientedImageData* modifierLabelmap,
    vtkOrientedImageData* maskLabelmap, vtkOrientedImageData* selectedSegmentLabelmap,
    vtkOrientedImageData* referenceGeometryImage);
  Q_INVOKABLE vtkKSDLSegmentEditorNode* parameterSetNode();
  Q_INVOKABLE void setParameterSetNode(vtkKSDLSegmentEditorNode* node);
  Q_INVOKABLE vtkKSDLScene* scene();

  // ---- Requests to the host -------------------------------------------------
  Q_INVOKABLE void selectEffect(QString effectName);
  Q_INVOKABLE void saveStateForUndo();
  // Check image results for null: the private part holds the images weakly, and its updatedVolume
  // yields null when the host did not update one.
  Q_INVOKABLE vtkOrientedImageData* sourceVolumeImageData();
  Q_INVOKABLE vtkOrientedImageData* masterVolumeImageData();
  Q_INVOKABLE vtkOrientedImageData* defaultModifierLabelmap();
  Q_INVOKABLE vtkOrientedImageData* modifierLabelmap();
  Q_INVOKABLE vtkOrientedImageData* maskLabelmap();
  Q_INVOKABLE vtkOrientedImageData* selectedSegmentLabelmap();
  Q_INVOKABLE vtkOrientedImageData* referenceGeometryImage();
  /// Why the edited segmentation and source volume cannot be edited in
  /// place (one of them is under a non-linear transform); empty when they
  /// can. For effects that write other than through modifySegmentByLabelmap.
  Q_INVOKABLE QString nonLinearPlacementError();

  // ---- Parameters ----------------------------------------------------------
  Q_INVOKABLE QString parameter(QString name);
  // An int has no spare value to mean "not set"; ask parameterDefined to tell a missing parameter
  // from a stored one.
  Q_INVOKABLE int integerParameter(QString name);
  Q_INVOKABLE double doubleParameter(QString name);
  Q_INVOKABLE vtkKSDLNode* nodeReference(QString name);
  // The value's type picks the overload: true is promoted to int and a float to double. An
  // unsigned or 64-bit integer converts equally well to int and double, so it needs a cast to
  // compile.
  Q_INVOKABLE void setParameter(QString name, QString value);
  Q_INVOKABLE void setParameter(QString name, int value);
  Q_INVOKABLE void setParameter(QString name, double value);
  Q_INVOKABLE void setCommonParameter(QString name, QString value);
  Q_INVOKABLE void setCommonParameter(QString name, int value);
  Q_INVOKABLE void setCommonParameter(QString name, double value);
  Q_INVOKABLE bool parameterDefined(QString name);
  Q_INVOKABLE bool commonParameterDefined(QString name);
  Q_INVOKABLE void setParameterDefault(QString name, QString value);
  Q_INVOKABLE void setParameterDefault(QString name, int value);
  Q_INVOKABLE void setParameterDefault(QString name, double value);
  Q_INVOKABLE void setCommonParameterDefault(QString name, QString value);
  Q_INVOKABLE void setCommonParameterDefault(QString name, int value);
  Q_INVOKABLE void setCommonParameterDefault(QString name, double value);
  Q_INVOKABLE void setNodeReference(QString name, vtkKSDLNode* node);
  Q_INVOKABLE void setCommonNodeReference(QString name, vtkKSDLNode* node);

  // Nothing is returned, so the outcome is left in the image passed in; copy it first if the
  // unmasked voxels are still needed.
  Q_INVOKABLE static void applyImageMask(vtkOrientedImageData* input, vtkOrientedImageData* mask, double fillValue,
    bool notMask = false);

  /// Asks, when the selected segment is hidden, whether to show it.
  Q_INVOKABLE int confirmCurrentSegmentVisible();

  // ---- Options frame -------------------------------------------------------
  Q_INVOKABLE QFrame* optionsFrame();
  // The private part tracks the options frame with a QPointer, which turns null if a parent widget
  // deletes the frame, so do not cache the frame or its layout beyond that.
  Q_INVOKABLE QFormLayout* optionsLayout();
  Q_INVOKABLE void addOptionsWidget(QWidget* newOptionsWidget);
  Q_INVOKABLE void addOptionsWidget(QLayout* newOptionsWidget);
  Q_INVOKABLE QLabel* addLabeledOptionsWidget(QString label, QWidget* newOptionsWidget);
  Q_INVOKABLE QLabel* addLabeledOptionsWidget(QString label, QLayout* newOptionsWidget);

  // ---- View helpers --------------------------------------------------------
  Q_INVOKABLE static vtkRenderWindow* renderWindow(qKSDLWidget* viewWidget);
  Q_INVOKABLE static vtkRenderer* renderer(qKSDLWidget* viewWidget);
  Q_INVOKABLE static vtkKSDLAbstractViewNode* viewNode(qKSDLWidget* viewWidget);
  static vtkKSDLSliceNode* sliceNode(qKSDLSliceWidget* sliceWidget);
  Q_INVOKABLE void addActor2D(qKSDLWidget* viewWidget, vtkActor2D* actor);
  Q_INVOKABLE void removeActor2D(qKSDLWidget* viewWidget, vtkActor2D* actor);
  Q_INVOKABLE void addActor3D(qKSDLWidget* viewWidget, vtkProp3D* actor);
  Q_INVOKABLE void removeActor3D(qKSDLWidget* viewWidget, vtkProp3D* actor);
  Q_INVOKABLE static void scheduleRender(qKSDLWidget* viewWidget);
  Q_INVOKABLE static void forceRender(qKSDLWidget* viewWidget);
  Q_INVOKABLE void cursorOff(qKSDLWidget* viewWidget);
  Q_INVOKABLE void cursorOn(qKSDLWidget* viewWidget);
  Q_INVOKABLE static double sliceSpacing(qKSDLSliceWidget* sliceWidget);
  // Not static, unlike the conversions below: no segmentation is passed, so it has to come from
  // the effect's own state.
  Q_INVOKABLE bool segmentationDisplayableInView(vtkKSDLAbstractViewNode* viewNode);

  // ---- Coordinates ---------------------------------------------------------
  static QPoint rasToXy(double ras[3], qKSDLSliceWidget* sliceWidget);
  // QVector3D stores floats, about seven significant digits, so the array overloads are the ones
  // that keep full double precision.
  Q_INVOKABLE static QPoint rasToXy(QVector3D ras, qKSDLSliceWidget* sliceWidget);
  static void xyzToRas(double inputXyz[3], double outputRas[3], qKSDLSliceWidget* sliceWidget);
  Q_INVOKABLE static QVector3D xyzToRas(QVector3D inputXyz, qKSDLSliceWidget* sliceWidget);
  static void xyToRas(QPoint xy, double outputRas[3], qKSDLSliceWidget* sliceWidget);
  // An array parameter is really a pointer, so double[2] and double[3] are the same type to the
  // compiler. The separate names xyToRas and xyzToRas are what keep the two apart.
  static void xyToRas(double xy[2], double outputRas[3], qKSDLSliceWidget* sliceWidget);
  Q_INVOKABLE static QVector3D xyToRas(QPoint xy, qKSDLSliceWidget* sliceWidget);
  // The image is bare data without a scene node, so a parent transform can be taken into account
  // only if the caller passes it.
  static void xyzToIjk(double inputXyz[3], int outputIjk[3], qKSDLSliceWidget* sliceWidget, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);
  Q_INVOKABLE static QVector3D xyzToIjk(QVector3D inputXyz, qKSDLSliceWidget* sliceWidget, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);
  static void xyToIjk(QPoint xy, int outputIjk[3], qKSDLSliceWidget* sliceWidget, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);
  static void xyToIjk(double xy[2], int outputIjk[3], qKSDLSliceWidget* sliceWidget, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);
  Q_INVOKABLE static QVector3D xyToIjk(QPoint xy, qKSDLSliceWidget* sliceWidget, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);

protected:
  QString m_Name;
  bool m_Active{ false };
  QString m_Title;
  bool m_PerSegment{ true };
  bool m_RequireSegments{ true };
  bool m_ShowEffectCursorInSliceView{ true };
  bool m_ShowEffectCursorInThreeDView{ false };
  double m_FillValue{ 1.0 };
  double m_EraseValue{ 0.0 };
  // Weak, so remembering a segment does not keep it alive after removal. The pointer turns null on
  // deletion, so a new segment at the same address is not mistaken for the old one.
  vtkWeakPointer<vtkSegment> m_ConfirmedHiddenSegment;

  // Sole owner of the private part, which refers back to this object through q_ptr and so must not
  // outlive it.
  QScopedPointer<qTarnelSegmentEditorAbstractEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorAbstractEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorAbstractEffect);
};

#endif
