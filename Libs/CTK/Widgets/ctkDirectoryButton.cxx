/*
 * Shows a folder path on a push button and lets the user replace it through a modal folder dialog.
 * A click runs browse(), which hands the chosen folder to setDirectory(), the one place where the
 * stored path changes. That method normalizes the path, refreshes the button text and then
 * announces the change. The private class holds the state, and its init() has to run before any
 * other method because they rely on the button it creates.
 */
#include "ctkDirectoryButton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

class ctkDirectoryButtonPrivate
{
  Q_DECLARE_PUBLIC(ctkDirectoryButton);

protected:
  ctkDirectoryButton* const q_ptr;

public:
  explicit ctkDirectoryButtonPrivate(ctkDirectoryButton& object)
    : q_ptr(&object)
  {
  }
  void init();
  void updateDisplayText();

  // Owned by the public widget through Qt's parent-child relation, so it is not deleted here.
  QPushButton* PushButton = nullptr;
  // Either empty or a cleaned path with forward slashes; setDirectory() relies on this form to
  // recognize an unchanged folder.
  QString Directory;
  QString Caption;
  QString DisplayText;
  QFileDialog::Options DialogOptions = QFileDialog::ShowDirsOnly;
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
};

void ctkDirectoryButtonPrivate::init()
{
  Q_Q(ctkDirectoryButton);
  PushButton = new QPushButton(q);
  PushButton->setObjectName(QStringLiteral("PushButton"));
  PushButton->setIcon(q->style()->standardIcon(QStyle::SP_DirIcon));
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PushButton);
  q->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  q->setFocusProxy(PushButton);
  QObject::connect(PushButton, &QPushButton::clicked, q, &ctkDirectoryButton::browse);
  updateDisplayText();
}

void ctkDirectoryButtonPrivate::updateDisplayText()
{
  // Native separators are for display alone: on Windows a stored C:/data reads C:\data on the
  // button.
  PushButton->setText(DisplayText.isEmpty() ? QDir::toNativeSeparators(Directory) : DisplayText);
}

//-----------------------------------------------------------------------------
ctkDirectoryButton::ctkDirectoryButton(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDirectoryButtonPrivate(*this))
{
  Q_D(ctkDirectoryButton);
  d->init();
}

ctkDirectoryButton::ctkDirectoryButton(const QString& dir, QWidget* parent)
  : ctkDirectoryButton(parent)
{
  // The delegated constructor has already run init(), so the button exists. No receiver can be
  // connected yet to the directoryChanged() emitted here.
  setDirectory(dir);
}

ctkDirectoryButton::~ctkDirectoryButton() = default;

QString ctkDirectoryButton::directory() const
{
  Q_D(const ctkDirectoryButton);
  return d->Directory;
}

void ctkDirectoryButton::setDirectory(const QString& dir)
{
  Q_D(ctkDirectoryButton);
  // Different spellings of one path become equal before the comparison: "a//b/../c/" is stored as
  // "a/c".
  const QString cleaned = dir.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(dir));
  if (cleaned == d->Directory)
  {
    return;
  }
  d->Directory = cleaned;
  d->updateDisplayText();
  emit directoryChanged(d->Directory);
}

void ctkDirectoryButton::setCaption(const QString& caption)
{
  Q_D(ctkDirectoryButton);
  d->Caption = caption;
}

// The reference points into the private object: it follows later setCaption() calls and dies with
// the widget.
const QString& ctkDirectoryButton::caption() const
{
  Q_D(const ctkDirectoryButton);
  return d->Caption;
}

void ctkDirectoryButton::setText(const QString& text)
{
  Q_D(ctkDirectoryButton);
  d->DisplayText = text;
  d->updateDisplayText();
}

const QString& ctkDirectoryButton::text() const
{
  Q_D(const ctkDirectoryButton);
  return d->DisplayText;
}

void ctkDirectoryButton::setIcon(const QIcon& newIcon)
{
  Q_D(ctkDirectoryButton);
  d->PushButton->setIcon(newIcon);
}

QIcon ctkDirectoryButton::icon() const
{
  Q_D(const ctkDirectoryButton);
  return d->PushButton->icon();
}

void ctkDirectoryButton::setOptions(const QFileDialog::Options& dialogOptions)
{
  Q_D(ctkDirectoryButton);
  d->DialogOptions = dialogOptions;
}

const QFileDialog::Options& ctkDirectoryButton::options() const
{
  Q_D(const ctkDirectoryButton);
  return d->DialogOptions;
}

QFileDialog::AcceptMode ctkDirectoryButton::acceptMode() const
{
  Q_D(const ctkDirectoryButton);
  return d->AcceptMode;
}

void ctkDirectoryButton::setAcceptMode(QFileDialog::AcceptMode mode)
{
  Q_D(ctkDirectoryButton);
  d->AcceptMode = mode;
}

QPushButton* ctkDirectoryButton::pushButton() const
{
  Q_D(const ctkDirectoryButton);
  return d->PushButton;
}

void ctkDirectoryButton::browse()
{
  Q_D(ctkDirectoryButton);
  QFileDialog dialog(this, d->Caption.isEmpty() ? tr("Select a directory") : d->Caption, d->Directory);
  dialog.setFileMode(QFileDialog::Directory);
  // ShowDirsOnly is added back even if setOptions() left it out; the stored options stay as the
  // caller gave them.
  dialog.setOptions(d->DialogOptions | QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(d->AcceptMode);
  // exec() blocks until the dialog closes. Cancelling leaves the folder as it was and emits
  // nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
  {
    return;
  }
  const QString chosen = dialog.selectedFiles().first();
  // Emitted before the folder is stored, so a slot calling directory() still gets the previous
  // one. It also fires when the same folder is picked again, where setDirectory() stays silent.
  emit directorySelected(chosen);
  setDirectory(chosen);
}
