# Runs one script for Corzelle. The only argument is the address of its socket; Docs/Bridge.md has the protocol.
param([string] $Address)

$Socket = [Net.Sockets.Socket]::new('Unix', 'Stream', 'Unspecified')
$Socket.Connect([Net.Sockets.UnixDomainSocketEndPoint]::new($Address))

# The wire format and the dynamic objects are those of the bridge assembly, here over the socket.
Add-Type -Path (Join-Path $PSScriptRoot 'Wire.cs'), (Join-Path $PSScriptRoot 'HostObject.cs'),
               (Join-Path $PSScriptRoot 'PowerShellPeer.cs')
$Peer = [Corzelle.Bridge.Entry]
$Peer::Open([Net.Sockets.NetworkStream]::new($Socket))

function Send-Output($Record) {
    if ($Record -is [Management.Automation.ErrorRecord]) {
        $Peer::Post(@('WriteErrorLine', "$Record`n$($Record.InvocationInfo.PositionMessage)"))
    } elseif ($Record -is [Management.Automation.WarningRecord]) {
        $Peer::Post(@('WriteWarningLine', "$Record"))
    } elseif ($Record -is [Management.Automation.VerboseRecord]) {
        $Peer::Post(@('WriteVerboseLine', "$Record"))
    } elseif ($Record -is [Management.Automation.DebugRecord]) {
        $Peer::Post(@('WriteDebugLine', "$Record"))
    } elseif ($null -ne $Record) {
        $Peer::Post(@('WriteLine', ($Record | Out-String).TrimEnd()))
    }
}

$Request = $Peer::Receive()
# The script runs in a scope of its own, so that its variables cannot replace ours. What it calls must be defined
# there, since a module does not see the scope of this script.
$Scope = New-Module {
    function Write-Progress([string] $Activity, [string] $Status, [int] $Id, [int] $PercentComplete,
                            [switch] $Completed) {
        [Corzelle.Bridge.Entry]::Post(@('WriteProgress', "$Activity $Status".Trim(), $PercentComplete))
    }
}
foreach ($Pair in $Request[2]) { $Scope.SessionState.PSVariable.Set($Pair[0], $Pair[1]) }

$Succeeded = $true
try {
    . $Scope ([scriptblock]::Create($Request[1])) *>&1 | ForEach-Object { Send-Output $_ }
} catch {
    Send-Output $_
    $Succeeded = $false
}

$Done = [Collections.Generic.List[object]]::new()
$Done.Add('done')
$Done.Add($Succeeded)
foreach ($Name in $Request[3]) {
    $Value = $Scope.SessionState.PSVariable.GetValue($Name)
    if ($null -eq $Value) { $Done.Add($null) } else { $Done.Add($Value.PSObject.BaseObject) }
}
$Peer::Post($Done.ToArray())
