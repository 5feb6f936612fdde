-- The network control over a private connection table (XDG_CONFIG_HOME) and one share served by
-- QUILLON_SHARES (\\srv\pub): adding, looking up, asking the user of and cancelling a connection with
-- the drive appearing and leaving, the errors and the state they leave, and the dialogs answered here.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
os.execute("rm -rf '" .. arg[1] .. "/config'") -- a fresh table on every run
check.scratch("share/.keep") -- makes the shared folder

local f = app.form{name = "Net", width = 3000, height = 2000}
local n = f:add("KVNET.KvnetCtrl.1", "Net1", {left = 0, top = 0, width = 1500, height = 1500})
local cancels = 0
function Net1_Cancel() cancels = cancels + 1 end
f:show()

-- Nothing shows at run time; at design time the control keeps itself 32 x 32 and shows its icon
-- (a network line in dark blue across its lower part, computers above it).
local BACK, LINE = f:pixel(150, 100), 0xA00000
check.eq(f:pixel(5, 26), BACK, "no face at run time")
f.designMode = true
app.pump()
check.eq(n.Width, 32 * 15, "32 pixels wide at design time")
check.eq(n.Height, 32 * 15, "32 pixels high")
check.eq(f:pixel(5, 26), LINE, "the icon's network line")
check.eq(f:pixel(40, 40), BACK, "nothing beyond 32 pixels")
f.designMode = false
app.pump()
check.eq(f:pixel(5, 26), BACK, "hidden again at run time")

-- The user's connection table, which every process's drive map reads.
local function hasDrive(letter)
  local file = io.open(arg[1] .. "/config/quillon/connections")
  if not file then return false end
  local text = file:read("a")
  file:close()
  return text:find("^" .. letter .. ":") ~= nil or text:find("\n" .. letter .. ":") ~= nil
end

-- Requests that fail before any call.
check.errorNumber(function() n.Connection = 4 end, 380, "Connection 4")
check.errorNumber(function() n.Dialog = 5 end, 380, "Dialog 5")
check.eq(n.Connection, 0, "an invalid Connection is not kept")
n.LocalName = "N:"
check.errorNumber(function() n.Connection = 1 end, 32001, "add without NetPath")
check.eq(n.Connection, 1, "a failed add keeps the requested value")
n.LocalName = "N"
check.errorNumber(function() n.Connection = 3 end, 32003, "get with a one-letter name")
check.errorNumber(function() n.Connection = 2 end, 32003, "cancel with a one-letter name")
n.LocalName = ""
check.errorNumber(function() n.GetUser = 1 end, 32002, "GetUser without a local name")

-- Get on a free letter: 32005 + 2250, RemoteName emptied.
n.LocalName = "N:"
check.errorNumber(function() n.Connection = 3 end, 32005 + 2250, "get on a free letter")
check.eq(n.RemoteName, "", "RemoteName empty after a failed get")

-- Add, get, get user, cancel.
check.eq(hasDrive("N"), false, "N: is free to begin with")
n.NetPath = "\\\\srv\\pub"
n.Connection = 1
check.eq(n.Connection, 0, "a successful add returns to idle")
check.eq(hasDrive("N"), true, "the drive appears")
n.Connection = 3
check.eq(n.RemoteName, "\\\\srv\\pub", "get finds the share")
n.GetUser = 7
check.eq(n.GetUser, 7, "GetUser keeps the value written")
check.eq(n.UserName ~= "", true, "the connection has a user")
-- The same letter twice, and an unknown share.
check.errorNumber(function() n.Connection = 1 end, 32005 + 85, "the letter is in use")
n.LocalName = "P:"
n.NetPath = "\\\\nowhere\\none"
check.errorNumber(function() n.Connection = 1 end, 32005 + 67, "an unknown share")
check.eq(hasDrive("P"), false, "nothing connected for the unknown share")
n.LocalName = "N:"
n.Connection = 2
check.eq(hasDrive("N"), false, "the drive leaves")
check.errorNumber(function() n.Connection = 2 end, 32002, "cancel of a letter no longer connected")
check.errorNumber(function() n.GetUser = 1 end, 32005 + 2250, "the user of a letter no longer connected")
check.eq(n.UserName, "", "UserName empty after a failed query")

-- Error texts come through the network tag.
local ok, err = pcall(function() n.Connection = 3 end)
check.eq(ok, false, "get fails again")
check.contains(tostring(err), "does not exist", "the connection-missing text")

-- Dialogs: answered OK they connect and disconnect, Cancel fires Cancel and raises nothing.
local asked
app.onDialog(function(title, text, buttons, fields)
  asked = title
  if title == "Connect Network Drive" then return "OK", {Drive = "Q:", Path = "\\\\srv\\pub"} end
  return "OK", {Connected = 0}
end)
n.Dialog = 2
check.eq(asked, "Connect Network Drive", "the connect dialog was shown")
check.eq(n.Dialog, 0, "Dialog back to none")
check.eq(hasDrive("Q"), true, "the dialog connected Q:")
n.Dialog = 3
check.eq(asked, "Disconnect Network Drive", "the disconnect dialog was shown")
check.eq(hasDrive("Q"), false, "the dialog disconnected Q:")

app.onDialog(function() return "Cancel" end)
n.Dialog = 2
check.eq(cancels, 1, "a cancelled connect dialog fires Cancel")
n.Dialog = 3
check.eq(cancels, 2, "a cancelled disconnect dialog fires Cancel")
check.eq(n.Dialog, 0, "Dialog 0 after Cancel")
app.onDialog(nil)

asked = nil
app.onDialog(function(title) asked = title return "OK" end)
for _, v in ipairs{1, 4} do
  n.Dialog = v
  check.eq(n.Dialog, 0, "Dialog " .. v .. " shows nothing and returns to none")
end
check.eq(asked, nil, "browse and view queue show no dialog")
app.onDialog(nil)

-- Only the stock properties are kept with the form.
n.LocalName, n.NetPath = "N:", "\\\\srv\\pub"
local path = check.scratch("net.frm")
f:save(path)
f:close()
local g = app.load(path)
local m = g:find("Net1")
check.eq(m.LocalName, "", "LocalName is not saved")
check.eq(m.NetPath, "", "NetPath is not saved")
