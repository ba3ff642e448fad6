#ifndef qTarnelDICOMExportDialog_h
#define qTarnelDICOMExportDialog_h

#include "qTarnelDICOMLibModuleWidgetsExport.h"

#include <vtkType.h>

#include <QObject>
#include <QScopedPointer>

class qTarnelDICOMExportDialogPrivate;
class vtkKSDLScene;
class QDir;
class QString;

/// \brief The dialog that exports a data node or a study to DICOM: 1. select
/// a node, 2. select an export type (one row per DICOM plug-in that can
/// export it, best first), 3. edit the DICOM tags; then Export writes the
/// files into the application's DICOM database or into a chosen folder.
///
/// The exporters are the DICOM plug-ins registered in
/// tarnel.modules.dicomPlugins: the dialog asks each for exportables
/// (examineForExport) and has the chosen one write them (export). The
/// dialog owns the exportables it collected until it is destroyed.
///
/// The DICOM tags of the items it shows reach the scene only when they are
/// saved ("Save modified tags": at an edit, or with the export); closed
/// otherwise, the dialog leaves the items' tags as it found them, also the
/// values the plug-ins proposed on them (a new series number).
class QTARNELDICOMLIBMODULEWIDGETS_EXPORT qTarnelDICOMExportDialog : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "showUpdatedDICOMBrowser")

public:
  typedef QObject Superclass;
  Q_INVOKABLE explicit qTarnelDICOMExportDialog(QObject* parent = nullptr);
  ~qTarnelDICOMExportDialog() override;

  /// Shows the dialog modally with \a itemToSelect selected; whether it was
  /// accepted (an export closes it as rejected).
  virtual bool exec(const vtkIdType& itemToSelect = 0);
  /// The same for scripts.
  Q_INVOKABLE bool execDialog(vtkIdType itemToSelect = 0);
  Q_INVOKABLE void setKSDLScene(vtkKSDLScene* scene);

  /// Switches to the DICOM module and refreshes its browser.
  Q_INVOKABLE static void showUpdatedDICOMBrowser();

protected Q_SLOTS:
  void makeDialogSelections();
  void onCurrentItemChanged(vtkIdType itemID);
  void examineSelectedItem();
  void onExportableSelectedAtRow(int);
  void onTagEdited();
  void onExport();
  void onSaveTagsCheckBoxToggled(bool);
  void onExportToFolderCheckBoxToggled(bool);

protected:
  bool exportSeries(const QDir& outputFolder);

  QScopedPointer<qTarnelDICOMExportDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDICOMExportDialog);
  Q_DISABLE_COPY(qTarnelDICOMExportDialog);
};

/// Shows the export dialog modally for the scene \a scene with \a itemToSelect
/// selected, as qTarnelDICOMExportDialog::exec; whether it was accepted.
/// The subject hierarchy plug-in "DICOM", which does not link this library
/// (so that registering it at start-up does not load the export and its
/// writers), finds this function by its name the first time it exports.
extern "C" QTARNELDICOMLIBMODULEWIDGETS_EXPORT bool qTarnelDICOMExportDialogExec(vtkKSDLScene* scene,
  vtkIdType itemToSelect);

/// How many exportables the DICOM plug-ins offer for the item \a itemID of
/// \a scene (a data item, or the children of a study), as the dialog would
/// list them; the items' tags are left as they were. When there is none,
/// \a nothingToExport (when given) gets the text that tells the user which
/// data can be exported. Found by its name, as qTarnelDICOMExportDialogExec,
/// so that nothing is moved for an export that cannot happen.
extern "C" QTARNELDICOMLIBMODULEWIDGETS_EXPORT int qTarnelDICOMExportableCount(vtkKSDLScene* scene, vtkIdType itemID,
  QString* nothingToExport);

#endif
