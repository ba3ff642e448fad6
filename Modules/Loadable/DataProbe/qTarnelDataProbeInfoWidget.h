#ifndef qTarnelDataProbeInfoWidget_h
#define qTarnelDataProbeInfoWidget_h

#include <qTarnelWidget.h>

#include <QScopedPointer>
#include <QStringList>

class qTarnelDataProbeInfoWidgetPrivate;
class vtkKSDLSliceNode;
class vtkKSDLVolumeNode;
class vtkObject;

/// \brief What lies under the mouse in a slice view: the view, the RAS
/// position and, for the label, foreground and background layers, the
/// volume, the voxel's IJK indices and its value (for a label map the
/// label's name and value).
///
/// The widget follows the cursor position of the scene's crosshair node,
/// which the slice views set as the mouse moves; it is empty while the mouse
/// is in no slice view.
class qTarnelDataProbeInfoWidget : public qTarnelWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelDataProbeInfoWidget(QWidget* parent = nullptr);
  ~qTarnelDataProbeInfoWidget() override;

  /// The lines shown: the view line, then one line per layer that shows a
  /// volume ("L", "F", "B"), columns separated by two blanks. Empty while
  /// no position is probed.
  Q_INVOKABLE QStringList lines() const;
  Q_INVOKABLE QString text() const;

  /// The lines for the RAS position \a ras in the slice view of
  /// \a sliceNode (the volumes of its layers).
  static QStringList probe(vtkKSDLSliceNode* sliceNode, const double ras[3]);
  /// The voxel of \a volume at \a ras: false (and no value) outside the
  /// volume; \a value is the value text (a label map's label name first).
  static bool probeVolume(vtkKSDLVolumeNode* volume, const double ras[3], int ijk[3], QString& value);
  /// "R 12.3, P 4.0, S 7.5": the letter of each axis' direction and the
  /// distance along it.
  static QString rasText(const double ras[3]);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  /// Probes the crosshair node's cursor position now.
  void updateFromCursor();

protected Q_SLOTS:
  void onNodeAdded(vtkObject* scene, vtkObject* node);

protected:
  QScopedPointer<qTarnelDataProbeInfoWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDataProbeInfoWidget);
  Q_DISABLE_COPY(qTarnelDataProbeInfoWidget);
};

#endif
