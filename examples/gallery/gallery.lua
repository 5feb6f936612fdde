-- Code-behind of the gallery. The layout section places every control of the form file in a grid
-- with its label; each control then has a section of its own that makes it do something.

-- ---------------------------------------------------------------------------------------------------
-- Layout: controls in form-file order, three to a row, each with a label under it holding its Tag.
-- A column is as wide as the widest control; a row as tall as its tallest control plus the label.
-- The window grows to fit.
-- ---------------------------------------------------------------------------------------------------

local COLUMNS = 3
local MARGIN = 240          -- twips around and between cells
local MIN_COLUMN = 3600     -- a label needs room even beside a small control
local LABEL_HEIGHT = 600    -- two lines of the label's font

local function layout(form)
  local controls = {}
  for _, c in ipairs(form:controls()) do
    -- A control on a container control carries no Tag: its container places it, in its own cell.
    if c.Parent == form and c.Tag ~= "" then controls[#controls + 1] = c end
  end
  local column = MIN_COLUMN
  for _, c in ipairs(controls) do column = math.max(column, c.Width) end
  local top = MARGIN
  for first = 1, #controls, COLUMNS do
    local last = math.min(first + COLUMNS - 1, #controls)
    local height = 0
    for i = first, last do height = math.max(height, controls[i].Height) end
    for i = first, last do
      local c = controls[i]
      c.Left, c.Top = MARGIN + (i - first) * (column + MARGIN), top
      local label = form:add("QLABEL.LabelCtrl.1", "Label",
        {index = i, left = c.Left, top = top + height + 60, width = column, height = LABEL_HEIGHT - 60})
      label.Caption = c.Tag
    end
    top = top + height + LABEL_HEIGHT + MARGIN
  end
  form.ClientWidth = MARGIN + math.min(#controls, COLUMNS) * (column + MARGIN)
  form.ClientHeight = top
end

function Gallery_Load()
  layout(Gallery)
end

-- ---------------------------------------------------------------------------------------------------
-- Clock (KVCL200.KvClockCtrl.1): both clocks run by themselves. The digital one puts the time into
-- the form's caption as each minute turns over; the analog one's alarm (second 0) switches its face
-- between 12 and 24 hours.
-- ---------------------------------------------------------------------------------------------------

function DigitalClock_ChangeMinute()
  Gallery.caption = ("Quillon controls at %02d:%02d"):format(DigitalClock.Hour, DigitalClock.Minute)
end

function AnalogClock_Alarm()
  AnalogClock.Style = AnalogClock.Style == 5 and 7 or 5
end

-- ---------------------------------------------------------------------------------------------------
-- Marquee (KVMQ200.KvMarqueeCtrl.1) and animate (KvAnimat.KvAnimateCtrl.1): the marquee cycles three
-- pictures under its scrolling caption; the animation's frames are loaded here, and it counts its
-- laps (PlayEnd) in its caption.
-- ---------------------------------------------------------------------------------------------------
do
  local pictures = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "pictures/"
  Ticker.Picture1 = app.loadPicture(pictures .. "ticker1.bmp")
  Ticker.Picture2 = app.loadPicture(pictures .. "ticker2.bmp")
  Ticker.Picture3 = app.loadPicture(pictures .. "ticker3.bmp")
  for i = 0, 7 do Film:set("Picture", i, app.loadPicture(pictures .. ("ball%d.bmp"):format(i))) end
  Film.Play = _Start
end

local laps = 0
function Film_PlayEnd()
  laps = laps + 1
  Film.Caption = "laps: " .. laps
end

-- ---------------------------------------------------------------------------------------------------
-- Flowchart (ZBFLOW.ZbFlowCtrl.1): a small process built in code: captioned objects with bevels, a
-- metafile picture (a snapshot of the analog clock), connection points and arrowed lines over a
-- dotted grid. "Check" is selected: drag it with the left button, or size it by its squares. The
-- chart goes to chart.zbf in the temporary folder and is read back from there; double-clicking it
-- prints it and writes chart.wmf.
-- ---------------------------------------------------------------------------------------------------
local chartSetup
function Chart_AddItem(index)
  Chart.SegxIndexMain = index
  if chartSetup then chartSetup() end
end

local function chartAdd(style, left, top, width, height, props)
  chartSetup = function()
    Chart.SegStyle = style
    -- Pixels to twips (15 to the pixel at 96 ppi).
    Chart.SegLeft, Chart.SegTop, Chart.SegWidth, Chart.SegHeight = left * 15, top * 15, width * 15, height * 15
    for k, v in pairs(props or {}) do Chart[k] = v end
    Chart.SegEnabled = true
    Chart.SegVisible = true
  end
  Chart:AddItem("seg", style)
  chartSetup = nil
  return Chart.SegxCount - 1
end

local function buildChart()
  Chart:Clear()
  local box = {SegBevelSize = 2, SegBevelStyle = zbRaisedBevelStyle, SegBorderStyle = zbRoundedCornersBorder,
               SegAlignment = zbCenterAlignment, SegFontStyle = zbRaisedFont, SegFillColor = 0xE0F0FF}
  local start = chartAdd(0, 10, 10, 70, 28, box)
  Chart.SegCaption = "Start"
  local check = chartAdd(0, 120, 8, 90, 40, box)
  Chart.SegCaption = "Check"
  Chart.SegFontName = "DejaVu Serif"
  Chart.SegFontSize = 11
  Chart.SegFontBold = true
  Chart.SegSelected = true
  local done = chartAdd(0, 120, 70, 90, 24, {SegAlignment = zbCenterAlignment, SegBorderStyle = zbSingleLineBorder})
  Chart.SegCaption = "Done"
  -- The analog clock as a metafile picture: drawn by the clock itself, as a container asks for one.
  local snapshot = os.tmpname()
  app.metafile(AnalogClock, snapshot)
  local clock = chartAdd(0, 10, 62, 60, 60, {SegBevelSize = 3, SegBevelStyle = zbChisledBevelStyle,
                                               SegPicture1 = app.loadPicture(snapshot)})
  os.remove(snapshot)
  local points = {}
  for i = 1, 7 do
    points[i] = chartAdd(1, 80 + i * 18, 128, 10, 10, {SegConnectionStyle = i, SegTextColor = 0x800000})
  end
  local function link(from, to, startStyle, endStyle)
    chartAdd(2, 0, 0, 0, 0, {SegLineConnection1 = from, SegLineConnection2 = to, SegLineConnection1Style = startStyle,
                             SegLineConnection2Style = endStyle, SegFillColor = 0x0000C0})
  end
  -- Lines run between the centres of what they join: dots on the objects' edges carry them.
  local function dot(x, y) return chartAdd(1, x - 3, y - 3, 7, 7, {SegConnectionStyle = zbDotConnectPoint}) end
  link(dot(80, 24), dot(120, 28), zbNoneLineConnect, zbInSmallFillLineConnect)
  link(dot(165, 48), dot(165, 70), zbOutSmallLineConnect, zbInSmallFillLineConnect)
  link(dot(45, 38), dot(40, 62), zbNoneLineConnect, zbInSmallLineConnect)
  link(points[1], points[7], zbInSmallFillLineConnect, zbInSmallFillLineConnect)
end

buildChart()
-- Through a chart file and back: what shows is what was read.
do
  local path = (os.getenv("TMPDIR") or "/tmp") .. "/chart.zbf"
  local out = assert(io.open(path, "wb"))
  Chart.FileWrite = app.fileNumber(out)
  out:close()
  local input = assert(io.open(path, "rb"))
  Chart.FileRead = app.fileNumber(input)
  input:close()
end

-- Double-click: print (to chart.pdf here unless a print file or command is configured) and write
-- chart.wmf; the form's caption says where both went.
function Chart_DblClick()
  local configured = os.getenv("QUILLON_PRINT_FILE") or os.getenv("QUILLON_PRINT_COMMAND")
  local printer = configured and app.printer() or app.printer{file = "chart.pdf"}
  Chart.ChartPrint = printer.hDC
  printer:close()
  app.metafile(Chart, "chart.wmf")
  Gallery.caption = ("Chart printed to %s, picture in chart.wmf"):format(
    configured and (os.getenv("QUILLON_PRINT_FILE") or "the print command") or "chart.pdf")
end

-- ---------------------------------------------------------------------------------------------------
-- Dial (KVDIAL.KvDialCtrl.1) and 2-D slider (ZB2SLID.ZB2SlidCtrl.1): moving the slider's knob across
-- turns the dial to the same value; the dial shows its value in its centre however it was turned.
-- ---------------------------------------------------------------------------------------------------

function Pad_Change()
  Dial.Value = Pad.XValue
end

function Dial_ChangeValue(value)
  Dial.Caption = tostring(value)
end

-- ---------------------------------------------------------------------------------------------------
-- 3-D check box (Kv3dCheck.Kv3dCheckCtrl.1) and die (KVDICE.KvdiceCtrl.1): every Click of the check
-- box (mouse, Space or its mnemonic Alt+R) rolls the die, and the box's caption tells what came up.
-- ---------------------------------------------------------------------------------------------------

function Roll_Click()
  Die.Value = math.random(6)
  Roll.Caption = "&Roll the die: " .. Die.Value
end

-- ---------------------------------------------------------------------------------------------------
-- Multiple control (KVMULTI.KvmultiCtrl.1): a traffic light that steps itself (three way) on a click,
-- Enter or space; its label tells the state it came to.
-- ---------------------------------------------------------------------------------------------------

local lightNames = {[0] = "red: stop", "yellow: get ready", "green: go", "out of service"}

function Light_Change()
  Gallery.caption = "Traffic light shows " .. lightNames[Light.Value]
end

-- ---------------------------------------------------------------------------------------------------
-- Wave player (KVWAVE.KvwaveCtrl.1) and sound connector (ZBSND.ZbsndCtrl.1): the connector's slot 0
-- joins a click on the traffic light to sound 0 of the player, the click loaded here. Sounds go where
-- QUILLON_AUDIO says (the sound card by default; nothing is an error without one).
-- ---------------------------------------------------------------------------------------------------
do
  local sounds = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "sounds/"
  Clicker:set("WaveFile", 0, sounds .. "click.wav")
end

-- ---------------------------------------------------------------------------------------------------
-- Key state (KVGKEY.KvgkeyCtrl.1): Caps Lock and Num Lock follow the keyboard by themselves; a
-- change of either shows in the window's caption.
-- ---------------------------------------------------------------------------------------------------

function CapsLock_Change()
  Gallery.caption = "Caps Lock is " .. (CapsLock.Value and "on" or "off")
end

function NumLock_Change()
  Gallery.caption = "Num Lock is " .. (NumLock.Value and "on" or "off")
end

-- ---------------------------------------------------------------------------------------------------
-- Network (KVNET.KvnetCtrl.1): invisible at run time. When the form loads it looks for the first
-- connected network drive and puts the user who connected it into the form's caption.
-- ---------------------------------------------------------------------------------------------------

local layoutOnLoad = Gallery_Load
function Gallery_Load()
  layoutOnLoad()
  for code = string.byte("C"), string.byte("Z") do
    Network.LocalName = string.char(code) .. ":"
    if pcall(function() Network.Connection = 3 end) and pcall(function() Network.GetUser = 1 end) then
      Gallery.caption = ("Quillon controls: %s is %s's %s"):format(Network.LocalName, Network.UserName, Network.RemoteName)
      break
    end
  end
end

-- ---------------------------------------------------------------------------------------------------
-- Odd picture (KVODDPIC.KvoddpicCtrl.1): a round picture with its mask, loaded here; each click on
-- the disc counts in its caption.
-- ---------------------------------------------------------------------------------------------------

local layoutThenNetwork = Gallery_Load
local roundClicks = 0
function Gallery_Load()
  layoutThenNetwork()
  local pictures = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "pictures/"
  Round.Picture = app.loadPicture(pictures .. "round.bmp")
  Round.PictureMask = app.loadPicture(pictures .. "round_mask.bmp")
end

function Round_Click()
  roundClicks = roundClicks + 1
  Round.Caption = ("Round: %d"):format(roundClicks)
end

-- ---------------------------------------------------------------------------------------------------
-- File list (KVFL200.KvFileListCtrl.1): the examples folder, directories first, by name, under its
-- column titles; a click puts the clicked entry's FileName into the form's caption.
-- ---------------------------------------------------------------------------------------------------
do
  local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
  Files.Path = here .. ".."
end

function Files_Click()
  if Files.ListIndex >= 0 then Gallery.caption = "File list: " .. Files:get("FileName", Files.ListIndex) end
end

-- ---------------------------------------------------------------------------------------------------
-- Language controls (ZBLANG.ZbLang1Ctrl.1 and ZBLANG.ZbLang2Ctrl.1): on the first paint Localizer puts
-- string 1 of gallery.rc into the marquee's caption, with %%USER%% filled in by GetVar, and strings 2
-- and 3 into the captions of the control array Shapes, bound as "Shapes(0)" and "Shapes(1)". Clicking
-- the marquee or a shape switches Lang between English and German and applies the strings again.
-- ---------------------------------------------------------------------------------------------------
local galleryFolder = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
function Lang_SetFileName()
  if Lang.LanguageFile == "" then Lang.LanguageFile = galleryFolder .. "gallery.rc" end
end
function Lang_GetVar(name, value)
  if name:upper() == "USER" then return name, os.getenv("USER") or "you" end
  return name, value
end
local function switchLanguage()
  Lang.LanguageID = Lang.LanguageID == "ENGLISH" and "GERMAN" or "ENGLISH"
  Localizer:Refresh()
end
function Ticker_Click()
  switchLanguage()
end

-- ---------------------------------------------------------------------------------------------------
-- Control array Shapes (two KVODDPIC.KvoddpicCtrl.1, Index 0 and 1): a star and a diamond whose
-- captions come from gallery.rc through Localizer. A click on either switches the language; the
-- form's caption names the element clicked by its index.
-- ---------------------------------------------------------------------------------------------------
do
  local pictures = galleryFolder .. "pictures/"
  for index, name in pairs({[0] = "star", [1] = "diamond"}) do
    Shapes(index).Picture = app.loadPicture(pictures .. name .. ".bmp")
    Shapes(index).PictureMask = app.loadPicture(pictures .. name .. "_mask.bmp")
  end
end

function Shapes_Click(index)
  switchLanguage()
  Gallery.caption = ("Shapes(%d) now reads %s"):format(index, Shapes(index).Caption)
end

-- ---------------------------------------------------------------------------------------------------
-- Roll-up (KVROLLUP.KvRollupCtrl.1) and extender (ZBEXT.ZbExtCtrl.1): a panel holding a clock; resting
-- the mouse on that clock shows the extender's tip, which tells the time and how to handle the panel.
-- ---------------------------------------------------------------------------------------------------

ClockTip.LinkAutohWnd = PanelClock.hWnd

function ClockTip_SetCaption(name, hWnd, makeVisible, x, y)
  ClockTip.Caption = ("%02d:%02d - roll the panel up with its arrow"):format(PanelClock.Hour, PanelClock.Minute)
end

-- ---------------------------------------------------------------------------------------------------
-- Directory list (KVGDIR.Kv3dDirCtrl.1): the examples folder as a chain from the drive's root with its
-- subfolders below; a double-click opens a folder, and Dirs_Change shows it in the file list.
-- ---------------------------------------------------------------------------------------------------
function Dirs_Change()
  Files.Path = Dirs.Path
end

Dirs.Path = (debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. ".."

-- ---------------------------------------------------------------------------------------------------
-- Drive list (KVGDRL.Kv3dDriveCtrl.1): choosing a drive points the directory list at its root.
-- ---------------------------------------------------------------------------------------------------
function Drives_Change()
  Dirs.Path = Drives.Drive
end
