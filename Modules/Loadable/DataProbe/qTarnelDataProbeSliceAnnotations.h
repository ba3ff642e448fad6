#ifndef qTarnelDataProbeSliceAnnotations_h
#define qTarnelDataProbeSliceAnnotations_h

#include <ctkVTKObject.h>

#include <QObject>
#include <QPointer>

class qKSDLLayoutManager;
class qKSDLSliceWidget;
class vtkKSDLScene;
class vtkKSDLSliceNode;
class vtkObject;

/// \brief The annotations of the slice views: the letter of the patient
/// direction at the middle of each edge (R, L, A, P, S, I) and, in the lower
/// left corner, the volumes of the view's layers ("B: name", "F: name
/// (opacity)", "L: name (opacity)").
///
/// They follow the layout (views made later get theirs), the slice nodes
/// (orientation), the composite nodes (the layers) and the volumes' names.
class qTarnelDataProbeSliceAnnotations : public QObject
{
  Q_OBJECT
  QVTK_OBJECT

public:
  explicit qTarnelDataProbeSliceAnnotations(QObject* parent = nullptr);
  ~qTarnelDataProbeSliceAnnotations() override;

  void setLayoutManager(qKSDLLayoutManager* layoutManager);
  void setKSDLScene(vtkKSDLScene* scene);

  bool isEnabled() const;

  /// The letters of the four edges of a view of \a sliceNode: left, right,
  /// top, bottom.
  static QStringList edgeLetters(vtkKSDLSliceNode* sliceNode);
  /// The text of the lower-left corner for the layers of \a sliceNode.
  static QString layersText(vtkKSDLSliceNode* sliceNode);

public Q_SLOTS:
  /// Shows or hides the annotations of every slice view.
  void setEnabled(bool enabled);
  /// Updates every slice view's annotations (soon: changes are gathered).
  void scheduleUpdate();
  void update();

protected Q_SLOTS:
  void onNodeAdded(vtkObject* scene, vtkObject* node);

private:
  void observe(vtkObject* node);
  void annotate(qKSDLSliceWidget* widget);

  QPointer<qKSDLLayoutManager> LayoutManager;
  vtkKSDLScene* Scene = nullptr;
  bool Enabled = true;
  bool UpdatePending = false;
};

#endif
