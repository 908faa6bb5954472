// The toolkit's own words (standard buttons, file dialogs, context menus) in the program's
// language, from the translations the toolkit installs beside itself. Without them the program
// runs all the same, those words in English and its own texts as they are.
#pragma once

#include <QString>
#include <QTranslator>

namespace tavrin {

class ToolkitTranslation {
  public:
    // From the toolkit's translations folder.
    ToolkitTranslation();
    explicit ToolkitTranslation(const QString& folder);
    ~ToolkitTranslation();
    ToolkitTranslation(const ToolkitTranslation&) = delete;
    ToolkitTranslation& operator=(const ToolkitTranslation&) = delete;

    bool installed() const { return installed_; }

  private:
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace tavrin
