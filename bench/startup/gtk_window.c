/* A GTK 3 window of the launcher's size that ends the process once its first draw has
 * gone to the X server: the toolkit peer of tessera_first_frame. With --stay it keeps the
 * window up until killed instead, for run.sh to look at. */
#include <gtk/gtk.h>
#include <string.h>
#include <unistd.h>

static gboolean QuitAfterDraw(GtkWidget* Widget, cairo_t* Cairo, gpointer Data) {
  (void)Widget;
  (void)Cairo;
  (void)Data;
  gtk_main_quit();
  return FALSE;
}

int main(int ArgumentCount, char** Arguments) {
  const gboolean Stay = ArgumentCount == 2 && strcmp(Arguments[1], "--stay") == 0;
  if (!gtk_init_check(&ArgumentCount, &Arguments)) {
    g_printerr("gtk_window: cannot open the display\n");
    return 1;
  }
  GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(Window), "gtk_window");
  gtk_window_set_default_size(GTK_WINDOW(Window), 386, 91);
  gtk_window_move(GTK_WINDOW(Window), 10, 637);
  if (!Stay) g_signal_connect_after(Window, "draw", G_CALLBACK(QuitAfterDraw), NULL);
  gtk_widget_show_all(Window);
  gtk_main();
  /* The frame's paint ends after the draw handlers; the loop returns once it has finished.
   * A round trip makes sure the server has the pixels, as SDL's update does. */
  gdk_display_sync(gdk_display_get_default());
  _exit(0);
}
