#ifndef qTarnelDataProbeSliceAnnotations_h
#define qTarnelDataProbeSliceAnnotations_h

#include <ctkVTKObject.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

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
  /// A slice view starts drawing: its annotations, when out of date, are
  /// brought up to date for this picture instead of asking for another.
  void onRenderStarted(vtkObject* renderWindow);
  void updatePending();

private:
  void observe(vtkObject* node);
  /// Sets the texts of \a widget's annotations; a change asks the view for a
  /// render unless it is drawing (\a drawing).
  void annotate(qKSDLSliceWidget* widget, bool drawing = false);

  QPointer<qKSDLLayoutManager> LayoutManager;
  vtkKSDLScene* Scene = nullptr;
  bool Enabled = true;
  bool UpdatePending = false;
  /// The slice views whose annotations wait for the pending update.
  QSet<QString> OutOfDate;
};

#endif
