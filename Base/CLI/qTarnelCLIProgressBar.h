#ifndef qTarnelCLIProgressBar_h
#define qTarnelCLIProgressBar_h

#include "qTarnelBaseQTCLIExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class qTarnelCLIProgressBarPrivate;
class vtkKSDLCommandLineModuleNode;
class vtkObject;

/// \brief Shows the run state of one parameter set: name, status and
/// elapsed time, overall and stage progress, and on request (or after a run
/// that failed with an error text) the tool's output and errors.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIProgressBar : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_ENUMS(Visibility)
  Q_PROPERTY(Visibility nameVisibility READ nameVisibility WRITE setNameVisibility)
  Q_PROPERTY(Visibility statusVisibility READ statusVisibility WRITE setStatusVisibility)
  Q_PROPERTY(Visibility progressVisibility READ progressVisibility WRITE setProgressVisibility)

public:
  typedef QWidget Superclass;
  explicit qTarnelCLIProgressBar(QWidget* parent = nullptr);
  ~qTarnelCLIProgressBar() override;

  enum Visibility
  {
    AlwaysHidden = 0,
    AlwaysVisible,
    HiddenWhenIdle,
    VisibleAfterCompletion
  };

  Q_INVOKABLE vtkKSDLCommandLineModuleNode* commandLineModuleNode() const;
  Visibility nameVisibility() const;
  Visibility statusVisibility() const;
  Visibility progressVisibility() const;

  /// The end of a long text: "..." and its last \a lineCount + 1 lines, at
  /// most \a maxLength bytes, trimmed; a text that fits is returned whole.
  static QByteArray textTail(const QByteArray& text, int lineCount, int maxLength);

public Q_SLOTS:
  void setCommandLineModuleNode(vtkKSDLCommandLineModuleNode* node);
  void setNameVisibility(qTarnelCLIProgressBar::Visibility visibility);
  void setStatusVisibility(qTarnelCLIProgressBar::Visibility visibility);
  void setProgressVisibility(qTarnelCLIProgressBar::Visibility visibility);
  void showDetails(bool show);

protected Q_SLOTS:
  void updateUiFromCommandLineModuleNode(vtkObject* node);

protected:
  QScopedPointer<qTarnelCLIProgressBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLIProgressBar);
  Q_DISABLE_COPY(qTarnelCLIProgressBar);
};

#endif
