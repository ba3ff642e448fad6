#ifndef ctkDirectoryButton_h
#define ctkDirectoryButton_h

#include "ctkWidgetsExport.h"

#include <QFileDialog>
#include <QIcon>
#include <QWidget>
#include <QScopedPointer>

class QPushButton;
class ctkDirectoryButtonPrivate;

/// \brief A button showing a folder; clicking it opens a folder dialog.
class CTKWIDGETS_EXPORT ctkDirectoryButton : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString directory READ directory WRITE setDirectory NOTIFY directoryChanged USER true)
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
  Q_PROPERTY(QFileDialog::Options options READ options WRITE setOptions)
  Q_PROPERTY(QFileDialog::AcceptMode acceptMode READ acceptMode WRITE setAcceptMode)

public:
  explicit ctkDirectoryButton(QWidget* parent = nullptr);
  explicit ctkDirectoryButton(const QString& directory, QWidget* parent = nullptr);
  ~ctkDirectoryButton() override;

  QString directory() const;
  void setCaption(const QString& caption);
  const QString& caption() const;
  /// Text shown instead of the folder (empty: the folder is shown).
  void setText(const QString& text);
  const QString& text() const;
  void setIcon(const QIcon& icon);
  QIcon icon() const;
  void setOptions(const QFileDialog::Options& options);
  const QFileDialog::Options& options() const;
  QFileDialog::AcceptMode acceptMode() const;
  void setAcceptMode(QFileDialog::AcceptMode mode);

  QPushButton* pushButton() const;

public Q_SLOTS:
  /// Sets the folder; directoryChanged() when it differs.
  void setDirectory(const QString& directory);
  /// Opens the folder dialog; a chosen folder is reported by directorySelected().
  void browse();

Q_SIGNALS:
  void directoryChanged(const QString&);
  void directorySelected(const QString&);

protected:
  QScopedPointer<ctkDirectoryButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDirectoryButton)
  Q_DISABLE_COPY(ctkDirectoryButton)
};

#endif
