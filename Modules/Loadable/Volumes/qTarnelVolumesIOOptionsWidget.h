#ifndef qTarnelVolumesIOOptionsWidget_h
#define qTarnelVolumesIOOptionsWidget_h

#include "qTarnelVolumesModuleExport.h"

#include <qTarnelIOOptionsWidget.h>

#include <QScopedPointer>

class qTarnelVolumesIOOptionsWidgetPrivate;

/// \brief Options of a volume file in the add-data dialog: node name, label
/// map, single file, centring, orientation, show and colour table.
///
/// The file names given guess the node names, whether the volume is a label
/// map (names with "label", "labels" or "seg" as a word) and whether it is a
/// single file (not when the name or the extension is a number).
class QTARNELVOLUMESMODULE_EXPORT qTarnelVolumesIOOptionsWidget : public qTarnelIOOptionsWidget
{
  Q_OBJECT
public:
  typedef qTarnelIOOptionsWidget Superclass;
  explicit qTarnelVolumesIOOptionsWidget(QWidget* parent = nullptr);
  ~qTarnelVolumesIOOptionsWidget() override;

  /// Takes "singleFile" (set by the series detection of the reader).
  void updateGUI(const qTarnelIO::IOProperties& properties) override;

  /// The controls in two rows: beside a file name in the add-data dialog
  /// all of them are in view.
  QSize sizeHint() const override;

public Q_SLOTS:
  void setFileName(const QString& fileName) override;
  void setFileNames(const QStringList& fileNames) override;

protected Q_SLOTS:
  void updateProperties();
  /// Selects the default colour table of label maps or of other volumes.
  void updateColorSelector();

protected:
  QScopedPointer<qTarnelVolumesIOOptionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumesIOOptionsWidget);
  Q_DISABLE_COPY(qTarnelVolumesIOOptionsWidget);
};

#endif
