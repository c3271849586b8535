// The desktop's web view: a WebKitGTK view in a window of its own, on an ephemeral
// context so no cookie or cache of a sign-in outlives the view. GTK runs on the main
// thread; pump() lets it work once a frame.
#include <algorithm>
#include <iostream>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/engine.h"
#include "platform/services/webkitpopup.h"

namespace osk {
namespace {

class WebKitPopup : public WebPopup {
public:
    ~WebKitPopup() override {
        if (idleClose_) g_source_remove(idleClose_);
        destroyWindow();
    }

    void show(const std::string& url, const ViewRect& rect, UrlRequestListener listener) override {
        if (!gtkReady()) return;
        listener_ = std::move(listener);
        if (!window_) createWindow(rect);
        webkit_web_view_load_uri(view_, url.c_str());
    }

    bool isOpen() const override { return window_ != nullptr; }

    void close() override { destroyWindow(); }

    bool navigate(const std::string& url) override {
        if (!view_) return false;
        webkit_web_view_load_uri(view_, url.c_str());
        return true;
    }

    void pump() override {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

private:
    static bool gtkReady() {
        static const bool ready = [] {
            const bool ok = gtk_init_check(nullptr, nullptr);
            if (!ok) std::cerr << "oskamir: GTK cannot start; the web view cannot open\n";
            return ok;
        }();
        return ready;
    }

    void createWindow(const ViewRect& rect) {
        // The view covers the asked part of the game's screen, in pixels.
        const double scale = display::contentWidth() > 0 ? display::pixelWidth() / display::contentWidth() : 1;
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), "Oskamir");
        gtk_window_set_default_size(GTK_WINDOW(window_), std::max(200, static_cast<int>(rect.width * scale)),
                                    std::max(200, static_cast<int>(rect.height * scale)));
        WebKitWebContext* context = webkit_web_context_new_ephemeral();
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
        g_object_unref(context);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(window_, "destroy", G_CALLBACK(onDestroyed), this);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_show_all(window_);
    }

    void destroyWindow() {
        if (!window_) return;
        GtkWidget* window = window_;
        window_ = nullptr;
        view_ = nullptr;
        listener_ = nullptr;
        gtk_widget_destroy(window);
    }

    static void onDestroyed(GtkWidget*, gpointer self) {
        auto* popup = static_cast<WebKitPopup*>(self);
        popup->window_ = nullptr;
        popup->view_ = nullptr;
        popup->listener_ = nullptr;
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;  // responses go the default way
        }
        auto* popup = static_cast<WebKitPopup*>(self);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const UrlRequestListener listener = popup->listener_;
        if (!uri || !listener || listener(uri)) {
            if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && uri && popup->view_) {
                // One view only: a page that asks for a new window opens in this one.
                webkit_policy_decision_ignore(decision);
                webkit_web_view_load_uri(popup->view_, uri);
            } else {
                webkit_policy_decision_use(decision);
            }
            return TRUE;
        }
        webkit_policy_decision_ignore(decision);
        // The view ends after the signal has returned, not under WebKit's feet.
        if (!popup->idleClose_) {
            popup->idleClose_ = g_idle_add(
                [](gpointer data) -> gboolean {
                    auto* self = static_cast<WebKitPopup*>(data);
                    self->idleClose_ = 0;
                    self->destroyWindow();
                    return G_SOURCE_REMOVE;
                },
                popup);
        }
        return TRUE;
    }

    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    UrlRequestListener listener_;
    guint idleClose_ = 0;
};

}  // namespace

std::unique_ptr<WebPopup> makeWebKitPopup() { return std::make_unique<WebKitPopup>(); }

}  // namespace osk
