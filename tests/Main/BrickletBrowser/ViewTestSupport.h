#ifndef TESTS_MAIN_BRICKLETBROWSER_VIEWTESTSUPPORT_H
#define TESTS_MAIN_BRICKLETBROWSER_VIEWTESTSUPPORT_H

// What the view tests share: the entries of a menu as texts, the message boxes taken in place of
// being shown, and sample folders of images loaded into the store.

#include "Main/Application/MessageBoxes.h"

#include "Main/ResultBrowser/LoadedFolders.h"

#include <QAction>
#include <QMenu>

#include <string>
#include <vector>

// "-" for a separator, the title for a submenu.
inline std::vector<std::string> menuTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            texts.push_back("-");
        } else if (action->menu() != nullptr) {
            texts.push_back(action->menu()->title().toStdString());
        } else {
            texts.push_back(action->text().toStdString());
        }
    }
    return texts;
}

inline QAction* findEntry(const QMenu& menu, const std::string& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text().toStdString() == text) {
            return action;
        }
    }
    return nullptr;
}

struct TakenBox {
    Main::MessageBoxKind kind;
    std::string title;
    std::string text;
};

// Takes the application's boxes while it lives.
class TakenBoxes {
public:
    TakenBoxes()
    {
        Main::setMessageBoxHandler([this](Main::MessageBoxKind kind, const QString& title, const QString& text) {
            boxes.push_back({kind, title.toStdString(), text.toStdString()});
        });
    }
    ~TakenBoxes() { Main::setMessageBoxHandler(nullptr); }

    std::vector<TakenBox> boxes;
};

// Sample folders of images, loaded into the store and cleared with the object.
class ImageFolders {
public:
    ~ImageFolders() { LoadedFolders::clear(); }

    void load(const std::string& name, int chains, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> options = {"--kinds", "images", "--points", "64"};
        options.insert(options.end(), extra.begin(), extra.end());
        LoadedFolders::load(m_folders.write(name, chains, options));
    }

private:
    LoadedFolders m_folders;
};

#endif
