-- The designer window driven as a person drives it, headless: the toolbox and its tips, drawing by
-- mouse, handles and their cursors, moving and sizing by mouse and keys, the menu shortcuts, a
-- container taking a drawn control, the grid's dots and dialog, saving and loading back, the code-behind
-- handler of a double-click, View Code, Run, unsaved-change questions and refused files.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local CLOCK, FRAME = "KVCL200.KvClockCtrl.1", "QHOSTCTL.HostCtlCtrl.1"
local VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE = 0x25, 0x26, 0x27, 0x28, 0x2E
local SHIFT, CTRL = 1, 2

local lowest = -1
while arg[lowest - 1] do lowest = lowest - 1 end
local formhost = arg[lowest]

local function write(path, text)
  local h = assert(io.open(path, "w"))
  h:write(text)
  h:close()
end

local function read(path)
  local h = io.open(path, "rb")
  if not h then return nil end
  local t = h:read("a")
  h:close()
  return t
end

local path, code = check.scratch("drawn.frm"), check.scratch("drawn.lua")
os.remove(path)
os.remove(code)

-- Dialogs and boxes are answered from a queue; each one asked is logged.
local answers, asked = {}, {}
app.onDialog(function(title, text, buttons, fields)
  asked[#asked + 1] = title .. ": " .. text
  local a = table.remove(answers, 1)
  if type(a) == "table" then return a[1], a[2] end
  return a
end)

-- A new form: a file that does not exist yet.
local w = app.designWindow(path)
local win = w:windows()
local d = w:designer()
check.eq(app.designer(), d, "app.designer() is the window's designer")
check.eq(#d:items(), 0, "a new form is empty")
check.eq(d:form().designMode, true, "the form is in design mode")

local titles = {}
for _, t in ipairs(app.windows()) do titles[t.hWnd] = t.title end
check.eq(titles[win.main], "drawn.frm - Form Designer", "the main window shows with the file's name")

-- Toolbox: every class with its bitmap; its type name is the tip; a click chooses the tool.
local tools = {}
for _, t in ipairs(w:toolbox()) do tools[t.progId] = t end
local clock, frame = assert(tools[CLOCK], "the clock is a tool"), assert(tools[FRAME], "the frame is a tool")
check.eq(clock.bitmap, 1, "the clock's toolbox bitmap")
app.mouse(win.toolbox, "move", clock.left + 4, clock.top + 4)
local tip = w:windows().tip
check.eq(tip ~= 0, true, "hovering a tool shows its tip")
for _, t in ipairs(app.windows()) do titles[t.hWnd] = t.title end
check.eq(titles[tip], "KvClock Control", "the tip is the type name")
app.mouse(win.form, "move", 100, 100)
app.advance(500)
check.eq(w:windows().tip, 0, "the tip goes when the mouse leaves the tool")
app.mouse(win.toolbox, "click", clock.left + 4, clock.top + 4)
check.eq(w:tool(), CLOCK, "a click chooses the tool")

-- Drawing by mouse: press, drag, release; snapped to the grid (8 pixels = 120 twips here).
local f = d:form()
app.mouse(win.form, "down", 9, 17)
check.eq(w:cursor(), "Cross", "a tool draws with the cross")
app.mouse(win.form, "move", 89, 57)
app.mouse(win.form, "up", 89, 57)
local function rect(name)
  local c = f:find(name)
  return string.format("%g %g %g %g", c.Left, c.Top, c.Width, c.Height)
end
check.eq(rect("KvClock1"), "120 240 1200 600", "a clock drawn by mouse, on the grid")
check.eq(w:tool(), "", "drawing goes back to the pointer")
check.eq(d:selection()[1], "KvClock1", "the drawn clock is selected")
check.contains(app.windows()[1].title, "*", "the title marks unsaved changes")

-- Pixels: the primary's handles are filled, the grid shows as dots where no control covers it.
local ink = f:pixel(8, 16)
check.eq(ink, 0x000000, "the top-left handle is filled")
check.eq(f:pixel(88, 56), 0x000000, "the bottom-right handle is filled")
check.eq(f:pixel(120, 96), 0x000000, "a grid dot")
local back = f:pixel(121, 96)
check.eq(back ~= 0, true, "between the dots the form's colour")

-- The property window docked on the right follows the selection; what it sets moves the handles;
-- a value the control refuses shows its error and the old value stays.
local gw = w:windows()
check.eq(gw.grid ~= 0, true, "the property window is docked")
local gridRect, paneRect
for _, t in ipairs(app.windows()) do if t.hWnd == gw.main then paneRect = t end end
check.eq(app.windowPixel(gw.main, paneRect.width - 100, 60) ~= app.windowPixel(gw.main, 300, 300), true, "the grid paints in its pane")
local nameRow
for _, r in ipairs((d:gridRows())) do if r.name == "Name" then nameRow = r end end
check.eq(nameRow and nameRow.value, "KvClock1", "the grid shows the selected clock's rows")
check.eq(d:gridSet("Left", "240"), true, "Left through the grid")
check.eq(rect("KvClock1"), "240 240 1200 600", "the clock moved")
check.eq(f:pixel(16, 16), 0x000000, "its handle moved with it")
answers = {"OK"}
check.eq(d:gridSet("AlarmHour", "99"), false, "a refused hour")
check.contains(asked[#asked], "Invalid property value", "the control's error was shown")
check.eq(f:find("KvClock1").AlarmHour ~= 99, true, "the old hour stays")
app.key(win.form, "press", "Z", CTRL)
check.eq(rect("KvClock1"), "120 240 1200 600", "the grid's step undone by Ctrl+Z")

-- Cursors over handles.
app.mouse(win.form, "move", 88, 56)
check.eq(w:cursor(), "SizeNWSE", "bottom-right handle")
app.mouse(win.form, "move", 48, 16)
check.eq(w:cursor(), "SizeNS", "top handle")
app.mouse(win.form, "move", 8, 36)
check.eq(w:cursor(), "SizeWE", "left handle")
app.mouse(win.form, "move", 88, 16)
check.eq(w:cursor(), "SizeNESW", "top-right handle")
app.mouse(win.form, "move", 40, 36)
check.eq(w:cursor(), "Arrow", "inside the control")

-- Moving by mouse (through the control's own window), then by keys.
app.mouse(win.form, "down", 40, 30)
app.mouse(win.form, "move", 64, 38)
app.mouse(win.form, "up", 64, 38)
check.eq(rect("KvClock1"), "480 360 1200 600", "dragged 24 x 8 pixels, snapped")
app.key(win.form, "press", VK_RIGHT)
check.eq(rect("KvClock1"), "600 360 1200 600", "Right: one grid step")
app.key(win.form, "press", VK_LEFT, CTRL)
check.eq(rect("KvClock1"), "585 360 1200 600", "Ctrl+Left: one pixel")
app.key(win.form, "press", VK_DOWN, SHIFT)
check.eq(rect("KvClock1"), "585 360 1200 720", "Shift+Down: taller by a step")

-- Sizing by the bottom-right handle (at 39+80, 24+48 pixels).
local br = {x = math.floor((585 + 1200) / 15 + 0.5), y = math.floor((360 + 720) / 15 + 0.5)}
app.mouse(win.form, "move", br.x, br.y)
check.eq(w:cursor(), "SizeNWSE", "over the moved handle")
app.mouse(win.form, "down", br.x, br.y)
app.mouse(win.form, "move", br.x + 16, br.y + 8)
app.mouse(win.form, "up", br.x + 16, br.y + 8)
check.eq(rect("KvClock1"), "585 360 1455 840", "sized by the handle: the dragged edges on the grid")

-- Undo and redo from the keyboard.
app.key(win.form, "press", "Z", CTRL)
check.eq(rect("KvClock1"), "585 360 1200 720", "Ctrl+Z takes the sizing back")
app.key(win.form, "press", "Y", CTRL)
check.eq(rect("KvClock1"), "585 360 1455 840", "Ctrl+Y does it again")

-- Copy and paste: a unique name, one grid step further; Delete removes; the menu's Undo restores.
app.key(win.form, "press", "C", CTRL)
app.key(win.form, "press", "V", CTRL)
check.eq(d:selection()[1], "KvClock2", "the pasted copy's name")
check.eq(rect("KvClock2"), "705 480 1455 840", "the copy lands a grid step further")
app.mouse(win.form, "click", 200, 10)
check.eq(#d:selection(), 0, "a click on the form clears the selection")
-- Rubber band around both clocks, Delete, then Undo from the menu.
app.mouse(win.form, "down", 30, 20)
app.mouse(win.form, "move", 200, 120)
app.mouse(win.form, "up", 200, 120)
check.eq(#d:selection(), 2, "the band selects both")
app.key(win.form, "press", VK_DELETE)
check.eq(#d:items(), 0, "Delete removes the selection")
w:command("Undo")
check.eq(#d:items(), 2, "Edit, Undo brings them back")
-- Shift-click takes one out of the selection.
app.mouse(win.form, "click", 42, 60, "left", SHIFT)
check.eq(#d:selection(), 1, "Shift-click toggles")
check.eq(d:selection()[1], "KvClock2", "the other stays")
app.key(win.form, "press", VK_DELETE)

-- A container takes a control drawn inside it; dragging the child keeps it inside.
app.mouse(win.toolbox, "click", frame.left + 4, frame.top + 4)
app.mouse(win.form, "down", 16, 80)
app.mouse(win.form, "up", 160, 160)
local frameName = d:selection()[1]
app.mouse(win.toolbox, "click", clock.left + 4, clock.top + 4)
app.mouse(win.form, "down", 40, 104)
app.mouse(win.form, "up", 100, 136)
local inner = d:selection()[1]
local container
for _, it in ipairs(d:items()) do
  if it.name == inner then container = it.container end
end
check.eq(container, frameName, "the container takes the drawn clock")

-- The grid dialog: a wider step, no dots.
answers = {{"OK", {Step = "240", Show = false}}}
w:command("Grid")
local step, snap, show = d:grid()
check.eq(step, 240, "the grid step from the dialog")
check.eq(show, false, "the grid hidden")
check.eq(f:pixel(120, 8), back, "no dots without the grid")
answers = {{"OK", {Step = "5"}}, "OK"}
w:command("Grid")
check.eq((d:grid()), 240, "a step out of range is refused")
check.contains(asked[#asked], "15 to 1200", "and said")
answers = {{"OK", {Step = "120", Show = true}}}
w:command("Grid")

-- Format, Tab Order: the third control moves to the front of the order (and of the form file).
local function order()
  local names = {}
  for _, it in ipairs(d:items()) do names[#names + 1] = it.name end
  return table.concat(names, " ")
end
local was = order()
check.eq(was, "KvClock1 " .. frameName .. " " .. inner, "the order of drawing")
answers = {{"OK", {Order = 2, Position = "1"}}}
w:command("Tab Order")
check.eq(order(), inner .. " KvClock1 " .. frameName, "the tab order edited")
answers = {{"OK", {Order = 0, Position = "9"}}, "OK"}
w:command("Tab Order")
check.contains(asked[#asked], "from 1 to 3", "a position out of range is refused")
w:command("Undo")
check.eq(order(), was, "Undo restores the order")

-- Double-click: the default event's handler appears in the code-behind, once.
-- The same double-click opens the control's pages; OK applies what the page was given.
app.mouse(win.form, "click", 50, 30)
answers = {{"OK", {AlarmSecond = "9"}}}
app.mouse(win.form, "dblclick", 50, 30)
check.eq(asked[#asked]:match("^[^:]*"), "KvClock1 Properties", "the pages dialog opened")
check.eq(f:find("KvClock1").AlarmSecond, 9, "and applied")
check.contains(read(code) or "", "function KvClock1_Alarm()\nend\n", "the default event's handler")
app.mouse(win.form, "dblclick", 50, 30)
local _, count = (read(code) or ""):gsub("function KvClock1_Alarm", "")
check.eq(count, 1, "a handler that exists is not added again")

-- Save (Ctrl+S), load back: the same form file.
app.key(win.form, "press", "S", CTRL)
check.eq(d:modified(), false, "saved")
local saved = read(path)
check.contains(saved, "KvClock1", "the form file holds the clock")
check.eq(w:open(path), true, "open the saved file")
d, win = w:designer(), w:windows()
check.eq(#d:items(), 3, "the same controls load back")
d:save(path)
check.eq(read(path), saved, "saving the loaded form writes the same file")

-- Save As: the form under a new name, its code-behind carried along; the old files stay.
local renamed = check.scratch("renamed.frm")
os.remove(renamed)
os.remove(check.scratch("renamed.lua"))
answers = {{"OK", {Name = renamed}}}
w:command("Save As")
check.eq(w:path(), renamed, "the document has its new name")
check.contains(read(check.scratch("renamed.lua")) or "", "function KvClock1_Alarm()", "the code-behind went along")
check.eq(read(path), saved, "the old file stays as it was")
check.eq(w:open(path), true, "back to the first name")
d, win = w:designer(), w:windows()

-- View Code starts the user's editor ($VISUAL in this test) on the code-behind.
w:command("View Code")
local log = check.scratch("visual.log")
for _ = 1, 100 do
  if read(log) then break end
  os.execute("sleep 0.05")
end
check.contains(read(log) or "", "drawn.lua", "the editor opens the code-behind")

-- Run: a copy runs in a second formhost (its Load writes a mark); the designer stays.
local mark = check.scratch("ran")
os.remove(mark)
write(code, read(code) .. ("\nfunction drawn_Load() local h = io.open(%q, 'w') h:write('x') h:close() end\n"):format(mark))
app.mouse(win.form, "click", 50, 30)
app.key(win.form, "press", VK_RIGHT)   -- an unsaved change: Run takes the form as it stands
w:command("Run")
check.eq(w:waitRun(), 0, "the copy ran")
check.eq(read(mark), "x", "the copy ran its code-behind")
check.eq(w:closed(), false, "the designer stays open")
check.eq(d:modified(), true, "running saves nothing")
local listing = io.popen("ls -a '" .. check.scratch("") .. "'"):read("a")
check.eq(listing:find(".drawn.run", 1, true), nil, "the run's copies are gone")

-- The gallery, opened in the designer from a copy of its folder, runs with the files beside it.
local gallery = check.scratch("gallery")
os.execute(("rm -rf '%s' && cp -r '%s' '%s'"):format(gallery, arg[0]:match("^(.*/)") .. "../../examples/gallery", gallery))
check.eq(w:open(gallery .. "/gallery.frm"), true, "the gallery opens for design")
check.eq(#w:designer():items() > 20, true, "with its controls")

w:command("Run")
check.eq(w:waitRun(), 0, "the gallery runs from the designer, its code-behind finding its pictures")
-- An element of the gallery's control array pastes as a control of its own; a step the form
-- refuses would be taken back whole.
local gd, gwin = w:designer(), w:windows()
gd:select{"Shapes(1)"}
app.key(gwin.form, "press", "C", CTRL)
app.key(gwin.form, "press", "V", CTRL)
check.eq(gd:selection()[1], "Shapes1", "the pasted element's name")
check.eq(gd:form():find("Shapes1") ~= nil, true, "on the form")
app.key(gwin.form, "press", "Z", CTRL)
check.eq(gd:form():find("Shapes1"), nil, "undone")
check.eq(w:open(path), true, "back to the drawn form")
d, win = w:designer(), w:windows()
app.mouse(win.form, "click", 50, 30)
app.key(win.form, "press", VK_RIGHT)

-- Unsaved changes: Cancel keeps everything.
answers = {"Cancel"}
w:command("New")
check.contains(asked[#asked], "Save changes to drawn.frm?", "New asks first")
check.eq(w:designer(), d, "Cancel keeps the form")
check.eq(#d:items(), 3, "and its controls")

-- The dial flags itself changed when it first shows, though nothing it saves differs: no question.
local dial = check.scratch("dial.frm")
write(dial, "VERSION 1.00\nBegin Quillon.Form DialForm\n   Begin KVDIAL.KvDialCtrl.1 Dial\n      Width = 1200\n      Height = 1200\n   End\nEnd\n")
answers = {"No"}
w:command("New")
check.eq(w:open(dial), true, "a form with a dial")
app.advance(200)
check.eq(w:designer():modified(), true, "the dial raised its flag")
check.eq(w:modified(), false, "but the form would save the same: no unsaved changes")
local asking = #asked
w:command("New")
check.eq(#asked, asking, "New asks nothing")

-- The drive list sets its own height when it shows; the designer's handles follow the control.
local drives = check.scratch("drives.frm")
write(drives, "VERSION 1.00\nBegin Quillon.Form DriveForm\n   Begin KVGDRL.Kv3dDriveCtrl.1 Drives\n      Width = 2400\n      Height = 900\n   End\nEnd\n")
check.eq(w:open(drives), true, "a form with a drive list")
app.advance(200)
win = w:windows()
app.mouse(win.form, "click", 20, 5)
local own = w:designer():form():find("Drives").Height
check.eq(own < 900, true, "the drive list chose its height")
check.eq(w:designer():items()[1].height, own, "the designer's model took it")
check.eq(w:modified(), true, "which the file does not hold yet")
answers = {"No"}
w:command("New")

-- A failed save keeps everything too.
check.eq(w:open(check.scratch("no/such/folder/x.frm")), true, "a new form in a folder that is not there")
d = w:designer()
d:draw(CLOCK, 0, 0)
answers = {"Yes", "OK"}
w:command("New")
check.contains(asked[#asked], "not saved", "the failed save is reported")
check.eq(w:designer(), d, "and the form stays")
check.eq(#d:items(), 1, "with its control")
answers = {"No"}
w:command("New")
check.eq(#w:designer():items(), 0, "No lets it go")

-- The form's own handle in the pane sizes it, on the grid (client 320 x 240 pixels at 8, 8 in a border).
win = w:windows()
local f2 = w:designer():form()
app.mouse(win.pane, "move", 332, 252)
check.eq(w:cursor(), "SizeNWSE", "the form's corner handle")
app.mouse(win.pane, "down", 332, 252)
app.mouse(win.pane, "move", 372, 262)
app.mouse(win.pane, "move", 413, 291)
app.mouse(win.pane, "up", 413, 291)
check.eq(string.format("%g %g", f2.ClientWidth, f2.ClientHeight), "6000 4200", "the form sized on the grid")
check.eq(w:designer():modified(), true, "sizing the form is a change")

-- A form file the host refuses opens nothing and names file and line.
local bad = check.scratch("bad.frm")
write(bad, "VERSION 1.00\nBegin Quillon.Form Bad\n   Caption = \"x\nEnd\n")
local before = w:designer()
local ok, why = w:open(bad)
check.eq(ok, false, "a damaged file is refused")
check.contains(why, "bad.frm", "the file is named")
check.contains(why, ":3", "and the line")
check.eq(w:designer(), before, "the current form stays")
-- File, Open on it: the box names file and line, and the current form stays.
answers = {"No", {"OK", {Name = bad}}, "OK"}
w:command("Open")
check.contains(asked[#asked], "bad.frm", "Open reports the refused file")
check.contains(asked[#asked], ":3", "and its line")
check.eq(w:designer(), before, "nothing else was opened")

-- A form larger than the pane: the pane scrolls, and a press below the vertical bar's thumb pages down.
local big = check.scratch("big.frm")
write(big, "VERSION 1.00\nBegin Quillon.Form Big\n   ClientWidth = 30000\n   ClientHeight = 24000\nEnd\n")
check.eq(w:open(big), true, "a big form")
local sx, sy, pw, ph = w:scroll()
check.eq(sx .. " " .. sy, "0 0", "shown from its corner")
check.eq(pw < 2000 and ph < 1600, true, "the pane shows part of it")
app.mouse(w:windows().pane, "click", pw + 5, ph - 40)
local _, sy2 = w:scroll()
check.eq(sy2 > 0, true, "a page down the form")
win = w:windows()
app.mouse(win.form, "click", 40, 40)   -- still designs where it shows: a click on the form clears nothing
check.eq(#w:designer():selection(), 0, "nothing selected on an empty form")

-- The same from the command line, and a module that cannot load said once.
local mods = check.scratch("mods")
os.execute("mkdir -p '" .. mods .. "'")
write(mods .. "/broken.so", "not a module")
local p = io.popen(("'%s' --headless --registry '%s' --design '%s' 2>&1; echo \"status=$?\""):format(formhost, check.scratch("reg2"), bad))
local out = p:read("a")
p:close()
check.contains(out, "bad.frm", "formhost --design names the refused file")
check.contains(out, "status=1", "and fails")
p = io.popen(("QUILLON_MODULE_PATH='%s:%s' '%s' --headless --registry '%s' --design '%s' 2>&1; echo \"status=$?\"")
  :format(mods, os.getenv("QUILLON_MODULE_PATH"), formhost, check.scratch("reg3"), check.scratch("fresh.frm")))
out = p:read("a")
p:close()
check.contains(out, "status=0", "the designer opens without the broken module")
local _, mentions = out:gsub("broken%.so", "")
check.eq(mentions, 1, "the broken module is named once")

-- Exit: unsaved changes asked about; No closes.
w:designer():draw(CLOCK, 0, 0)
answers = {"No"}
w:command("Exit")
check.eq(w:closed(), true, "Exit closes the designer")
